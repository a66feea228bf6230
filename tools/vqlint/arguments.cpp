// tools/vqlint/arguments.cpp: vqlint's command line.
#include <cstring>
#include <string>
#include <vector>

#include "analysis/text_compare.h"
#include "tools/vqlint/vqlint.h"

const char kVqlintUsageText[] =
    "usage: vqlint [--json] [--user NAME] DATABASE START\n"
    "  START: FILE (a command file) or PROCEDURE IN FILE (a procedure of a procedure file)\n"
    "  exit codes: 0 nothing found, 1 findings, 2 usage, 3 database, 4 dictionary, 5 start file,\n"
    "  6 output or memory\n";

namespace {

// "PROC IN FILE" written as one argument.
bool split_procedure(const std::string& start, std::string* procedure, std::string* file) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < start.size()) {
    while (i < start.size() && (start[i] == ' ' || start[i] == '\t')) ++i;
    size_t j = i;
    while (j < start.size() && start[j] != ' ' && start[j] != '\t') ++j;
    if (j > i) words.push_back(start.substr(i, j - i));
    i = j;
  }
  if (words.size() != 3 || !equal_ci(words[1], "IN")) return false;
  *procedure = words[0];
  *file = words[2];
  return true;
}

}  // namespace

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
    } else if (!options_end && arg == "--help") {
      parsed.help = true;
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
  if (parsed.help) {
    *args = parsed;
    return true;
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
