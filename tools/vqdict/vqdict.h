// tools/vqdict/vqdict.h: the vqdict program: a database's dictionary as data, its changes between
// two copies, its relationships as a diagram, and its rows exported.
//   vqdict json DB [USER] [--user NAME] [--kind 1|2] [--output FILE]
//   vqdict diff DB1 DB2 [--json] [--user NAME] [--kind 1|2] [--output FILE]
//   vqdict diagram DB [--table NAME [--depth N]] [--svg] [--links] [--user NAME] [--kind 1|2]
//                  [--output FILE]
//   vqdict export DB (--sqlite FILE | --csv DIR [--force]) [USER] [--user NAME] [--kind 1|2]
// DB is a database's base name (the path without the digit and extension). Without --kind, a
// database of ".vqf" files is looked for first, then one of ".vqs" files. USER is the name the
// user gives (it is also the password); without one, the library's default user reads.
// Guarantees:
//   1. Every outcome is one of the exit codes below; a database the library cannot open or read
//      gives its status text on standard error and kVqdictDatabase, never a crash.
//   2. All state of a run lives in one VqdictRun, so a process can run vqdict any number of
//      times; every database it opens is closed again before it returns. The document goes to
//      the output file or, without one, to standard output.
//   3. No output is written over a file the run reads (a database's three files, however they
//      are named): such a command line is refused with kVqdictUsage. Every write, flush and close
//      of an output is checked; a failure gives kVqdictOutput with the file and the reason.
#ifndef VESPRA_TOOLS_VQDICT_VQDICT_H
#define VESPRA_TOOLS_VQDICT_VQDICT_H

#include <functional>
#include <string>
#include <vector>

#include "common/program_help.h"
#include "common/input_files.h"
#include "dblib/dblib.h"

enum VqdictExit : int {
  kVqdictOk = 0,
  kVqdictChanged = 1,    // diff: the two copies differ
  kVqdictDatabase = 2,   // a database cannot be opened or read
  kVqdictOutput = 3,     // the output cannot be written, or Graphviz failed
  kVqdictUsage = 4,      // a wrong command line
  kVqdictCounts = 5,     // export: the rows written do not match the rows read
};

struct VqdictArgs {
  std::string command;                 // json, diff, diagram, export
  std::vector<std::string> databases;  // one, or two for diff
  std::string user;                    // "" for the library's default user
  int kind = 0;                        // 0: look for kind 1, then kind 2
  std::string output;                  // "" for standard output
  bool json = false;                   // diff --json
  bool svg = false;                    // diagram --svg
  bool links = false;                  // diagram --links: table boxes link to lstview's entries
  std::string table;                   // diagram --table
  int depth = 1;                       // diagram --depth
  std::string sqlite_file, csv_dir;    // export
  bool force = false;                  // export --csv: replace the files of an earlier export
  bool help = false;
};

struct VqdictRun {
  std::string document;              // what goes to the output
  std::string errors;                // what goes to standard error
  InputFiles inputs;                 // the files of the databases read, never written over
  // Shows how far a long export is (a terminal's status line); "" clears it. Empty: no progress.
  std::function<void(const std::string&)> progress;
};

// Parses argv (argc counts the program name). kVqdictOk, or kVqdictUsage with the reason in *why.
int parse_vqdict_args(int argc, const char* const* argv, VqdictArgs* args, std::string* why);
// What vqdict says for --help and --version (as the only argument), and its usage; the help
// text is also the document of `vqdict help` and of a command given --help.
extern const ProgramHelp kVqdictHelp;
const char* vqdict_usage();

// Runs one command. The document is left in run->document (and written to args.output when one
// is given); messages for standard error in run->errors. Returns the exit code.
int run_vqdict(const VqdictArgs& args, VqdictRun* run);

// The program: parse, run, write the document to standard output unless it went to a file.
int vqdict_main(int argc, const char* const* argv);

#endif  // VESPRA_TOOLS_VQDICT_VQDICT_H
