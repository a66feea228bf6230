// tools/vqdoc/vqdoc.h: the vqdoc program: a whole application, its database and its command
// files together, documented as one static site (or as Markdown files for a wiki).
//   vqdoc [--user NAME] [--kind 1|2] [--markdown] [--since OLD_DATABASE] [--title TEXT]
//         [--no-infer] --output DIR DATABASE [START | PROCEDURE IN PROCFILE]
// Run from the application's directory (where its TAVO.CFG lies); without a start the database
// alone is documented. DATABASE is the base name (the path without the digit and extension).
// Guarantees:
//   1. Every outcome is one of the exit codes below with one line on standard error that begins
//      "vqdoc: ", never a crash.
//   2. The site is written into a new folder beside DIR and renamed to DIR only when every file
//      of it is written: DIR holds a complete site or what it held before. An existing DIR is
//      replaced only when it is a site vqdoc wrote (it holds the mark file kSiteMark).
//   3. The same inputs give the same files, byte for byte.
#ifndef VESPRA_TOOLS_VQDOC_VQDOC_H
#define VESPRA_TOOLS_VQDOC_VQDOC_H

#include <optional>
#include <string>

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
  bool help = false;
  bool version = false;
};

// Parses argv (argc counts the program name). True with args filled, false with a reason.
bool parse_vqdoc_args(int argc, const char* const* argv, VqdocArgs* args, std::string* why);
extern const char kVqdocUsageText[];

struct VqdocRun {
  std::string error;   // the failure's line for standard error, without "vqdoc: "
  std::string notes;   // warnings (a listing that could not be made, search left out)
  std::string index;   // the path of the written index page
};

// Gathers, writes and renames the site. Returns the exit code.
int run_vqdoc(const VqdocArgs& args, VqdocRun* run);

// The program: parse, run, print the index page's path.
int vqdoc_main(int argc, const char* const* argv);

#endif  // VESPRA_TOOLS_VQDOC_VQDOC_H
