// tools/vqlint/arguments.cpp: vqlint's command line.
#include <cstring>
#include <string>
#include <vector>

#include "analysis/text_compare.h"
#include "tools/vqlint/vqlint.h"

namespace {

constexpr const char* kSynopsis[] = {"vqlint [--json] [--user NAME] DATABASE START",
                                     "vqlint [--json] [--user NAME] DATABASE PROCEDURE IN FILE"};
constexpr HelpItem kArguments[] = {
    {"DATABASE", "the database's base name (SHOP for SHOP1.vqf, ...; .vqs files are tried next)"},
    {"START", "the command file the application starts with"},
    {"PROCEDURE IN FILE", "or the procedure of a procedure file it starts with (one argument or three)"},
    {"--json", "the report as JSON instead of text"},
    {"--user NAME", "read the database as this user (at most 8 characters)"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {kVqlintClean, "nothing found"},
    {kVqlintFindings, "findings"},
    {kVqlintUsage, "a wrong command line"},
    {kVqlintDatabase, "the database cannot be opened"},
    {kVqlintDictionary, "a dictionary table cannot be read (as this user)"},
    {kVqlintStart, "the start file cannot be opened or read as a start"},
    {kVqlintOutput, "the report cannot be written, or memory ran out"},
};

// "PROC IN FILE" written as one argument.
bool split_procedure(const std::string& start, std::string* procedure, std::string* file) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < start.size()) {
    while (i < start.size() && (start[i] == ' ' || start[i] == '\t')) ++i;
    size_t j = i;
    while (j < start.size() && start[j] != ' ' && start[j] != '\t') ++j;
    // Trailing blanks leave j equal to i, and this test keeps them from adding an empty word that
    // would spoil the count of three.
    if (j > i) words.push_back(start.substr(i, j - i));
    i = j;
  }
  // Anything else is left to the caller as a file name, so a path with a blank, such as MY
  // FILE.CMD, stays whole.
  if (words.size() != 3 || !equal_ci(words[1], "IN")) return false;
  *procedure = words[0];
  *file = words[2];
  return true;
}

}  // namespace

const ProgramHelp kVqlintHelp = {
    "vqlint",
    "Checks a VESPRA application against its database: the objects its command files name\n"
    "and the database does not hold, the database's objects that no command reaches, and\n"
    "faults of the dictionary; the findings on standard output, as text or JSON.",
    kSynopsis, kArguments, kExitCodes, "vqlint(1)", kVqlintUsage, kVqlintOutput};

bool parse_vqlint_args(int argc, const char* const* argv, VqlintArgs* args, std::string* why) {
  VqlintArgs parsed;
  std::vector<std::string> positional;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg == "--json") {
      parsed.json = true;
    } else if (!options_end && arg == "--user") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        *why = "--user needs a name";
        return false;
      }
      parsed.user = argv[++i];
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      *why = "unknown option " + arg;
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (parsed.user.size() > 8) {
    *why = "a user name has at most 8 characters";
    return false;
  }
  if (positional.size() == 4 && equal_ci(positional[2], "IN")) {
    parsed.procedure = positional[1];
    parsed.start_file = positional[3];
  } else if (positional.size() == 2) {
    std::string procedure, file;
    if (split_procedure(positional[1], &procedure, &file)) {
      parsed.procedure = procedure;
      parsed.start_file = file;
    } else {
      parsed.start_file = positional[1];
    }
  } else {
    *why = positional.size() < 2 ? "a database and a start command are needed"
                                 : "too many arguments";
    return false;
  }
  parsed.database = positional[0];
  if (parsed.database.empty() || parsed.start_file.empty() ||
      (parsed.procedure.has_value() && parsed.procedure->empty())) {
    *why = "empty database or start name";
    return false;
  }
  *args = parsed;
  return true;
}
