// tools/vqdoc/arguments.cpp: vqdoc's command line.
#include <strings.h>

#include <string>
#include <vector>

#include "tools/vqdoc/vqdoc.h"

namespace {

constexpr const char* kSynopsis[] = {
    "vqdoc [--user NAME] [--kind 1|2] [--markdown] [--since OLD_DATABASE] [--title TEXT]",
    "      [--no-infer] --output DIR DATABASE [START | PROCEDURE IN PROCFILE]"};
constexpr HelpItem kArguments[] = {
    {"DATABASE", "the database's base name (SHOP for SHOP1.vqf, ...)"},
    {"START", "the command file the application starts with (none: the database alone)"},
    {"PROCEDURE IN PROCFILE", "or the procedure of a procedure file it starts with"},
    {"--output DIR, -o DIR", "the folder of the site (DIR/index.html; DIR/index.md with --markdown)"},
    {"--user NAME", "read the database as this user (the owner reads everything)"},
    {"--kind 1|2", "a database of .vqf (1) or .vqs (2) files; without it found from the files"},
    {"--markdown", "the same pages as GitHub-flavoured Markdown, for a wiki"},
    {"--since OLD_DATABASE", "add what changed from an older copy of the database"},
    {"--title TEXT", "the site's title"},
    {"--no-infer", "leave out the inferred relationships"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {kVqdocOk, "the site was written (its index page's path on standard output)"},
    {kVqdocUsage, "a wrong command line"},
    {kVqdocDatabase, "the database (or the older copy) cannot be opened or read"},
    {kVqdocApplication, "the start file or its procedure cannot be read as a start"},
    {kVqdocOutput, "the site cannot be written (or standard output cannot take its path)"},
    {kVqdocHelper, "vqdict, which compares the copies for --since, is missing or failed"},
};

// The value of an option that takes one; false when it is missing or empty.
bool option_value(int argc, const char* const* argv, int* i, std::string* value, std::string* why) {
  const std::string option = argv[*i];
  if (*i + 1 >= argc || argv[*i + 1][0] == '\0') {
    *why = option + " needs a value";
    return false;
  }
  *value = argv[++*i];
  return true;
}

}  // namespace

const ProgramHelp kVqdocHelp = {
    "vqdoc",
    "Documents a VESPRA application, its database and its command files together, as one\n"
    "static site (or as Markdown files). Run it in the application's directory, where its\n"
    "TAVO.CFG lies.",
    kSynopsis, kArguments, kExitCodes, "vqdoc(1)", kVqdocUsage, kVqdocOutput};

bool parse_vqdoc_args(int argc, const char* const* argv, VqdocArgs* args, std::string* why) {
  VqdocArgs parsed;
  std::vector<std::string> positional;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string value;
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "--markdown") {
      parsed.markdown = true;
    } else if (arg == "--no-infer") {
      parsed.infer = false;
    } else if (arg == "--user") {
      if (!option_value(argc, argv, &i, &parsed.user, why)) return false;
    } else if (arg == "--title") {
      if (!option_value(argc, argv, &i, &parsed.title, why)) return false;
    } else if (arg == "--output" || arg == "-o") {
      if (!option_value(argc, argv, &i, &parsed.output, why)) return false;
    } else if (arg == "--since") {
      if (!option_value(argc, argv, &i, &value, why)) return false;
      parsed.since = value;
    } else if (arg == "--kind") {
      if (!option_value(argc, argv, &i, &value, why)) return false;
      if (value != "1" && value != "2") {
        *why = "--kind is 1 (.vqf files) or 2 (.vqs files)";
        return false;
      }
      parsed.kind = value[0] - '0';
    } else {
      *why = "unknown option " + arg;
      return false;
    }
  }
  if (parsed.user.size() > 8) {
    *why = "a user name has at most 8 characters";
    return false;
  }
  if (parsed.output.empty()) {
    *why = "--output DIR is needed";
    return false;
  }
  if (positional.empty() || positional[0].empty()) {
    *why = "a database is needed";
    return false;
  }
  parsed.database = positional[0];
  if (positional.size() == 2) {
    parsed.start_file = positional[1];
  } else if (positional.size() == 4 && strcasecmp(positional[2].c_str(), "IN") == 0) {
    parsed.procedure = positional[1];
    parsed.start_file = positional[3];
  } else if (positional.size() != 1) {
    *why = "the start is START or PROCEDURE IN PROCFILE";
    return false;
  }
  if ((parsed.start_file && parsed.start_file->empty()) || (parsed.procedure && parsed.procedure->empty())) {
    *why = "empty start name";
    return false;
  }
  *args = parsed;
  return true;
}
