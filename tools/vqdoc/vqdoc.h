// tools/vqdoc/vqdoc.h: the vqdoc program: a whole application, its database and its command
// files together, documented as one static site (or as Markdown files for a wiki).
//   vqdoc [--user NAME] [--kind 1|2] [--markdown] [--since OLD_DATABASE] [--title TEXT]
//         [--no-infer] --output DIR DATABASE [START | PROCEDURE IN PROCFILE]
// Run from the application's directory (where its TAVO.CFG lies); without a start the database
// alone is documented. DATABASE is the base name (the path without the digit and extension).
// --help and --version (as the only argument) answer through the tool set's one help table
// (kVqdocHelp); a wrong command line writes its reason and the usage on standard error.
// Guarantees:
//   1. Every outcome is one of the exit codes below, never a crash; a failing one writes one line
//      on standard error that begins "vqdoc: " and names the cause in words (a file with the
//      system's reason, the library's text for the database) and the remedy where there is one.
//      A written site may come with notes there, a line each, on what it leaves out.
//   2. The site is written into a new folder beside DIR and renamed to DIR only when every file
//      of it is written (each write, flush and close checked): DIR holds a complete site or what
//      it held before, and the work folder is removed in every case. An existing DIR is replaced
//      only when it is a site vqdoc wrote (it holds the mark file kSiteMark).
//   3. The same inputs give the same files, byte for byte.
#ifndef VESPRA_TOOLS_VQDOC_VQDOC_H
#define VESPRA_TOOLS_VQDOC_VQDOC_H

#include <optional>
#include <string>

#include "common/program_help.h"

enum VqdocExit : int {
  kVqdocOk = 0,
  kVqdocUsage = 2,        // a wrong command line
  kVqdocDatabase = 3,     // the database (or the older copy) cannot be opened or read
  kVqdocApplication = 4,  // the start file, its procedure or TAVO.CFG cannot be read
  kVqdocOutput = 5,       // the site cannot be written
  kVqdocHelper = 6,       // vqdict, which compares the copies for --since, is missing or failed
};

// The file that marks a folder as a site vqdoc wrote.
inline constexpr const char kSiteMark[] = ".vqdoc-site";

struct VqdocArgs {
  std::string user;
  int kind = 0;                       // 0: found from the database's files
  bool markdown = false;
  std::optional<std::string> since;
  std::string title;
  bool infer = true;
  std::string output;
  std::string database;
  std::optional<std::string> procedure;
  std::optional<std::string> start_file;
};

// Parses argv (argc counts the program name). True with args filled, false with a reason.
bool parse_vqdoc_args(int argc, const char* const* argv, VqdocArgs* args, std::string* why);
// What vqdoc says for --help and --version (as the only argument), and its usage.
extern const ProgramHelp kVqdocHelp;

struct VqdocRun {
  std::string error;   // the failure's line for standard error, without "vqdoc: "
  std::string notes;   // a written site's notes, a line each (a listing that could not be
                       // made, the search left out, what this user may not read)
  std::string index;   // the path of the written index page
};

// Gathers, writes and renames the site. Returns the exit code.
int run_vqdoc(const VqdocArgs& args, VqdocRun* run);

// The program: parse, run, print the index page's path (through the checked output).
int vqdoc_main(int argc, const char* const* argv);

#endif  // VESPRA_TOOLS_VQDOC_VQDOC_H
