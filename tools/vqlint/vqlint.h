// tools/vqlint/vqlint.h: the vqlint program: one application checked against its database.
//   vqlint [--json] [--user NAME] DATABASE START
// DATABASE is the database's base name (the path without the digit and extension; ".vqf" files
// are looked for first, then ".vqs"). START is the application's start command as the analyser
// takes it: a command file ("MAIN.CMD"), or a procedure of a procedure file, as three arguments
// (PROC IN FILE) or as one ("PROC IN FILE"). The start file's directory is the application's
// directory: every command file named without a directory is looked for there, as the
// analyser's DirPrefix does. "TAVO.CFG" (the extension map) is read from the current directory,
// else from the application's directory; without one no extension is mapped.
// NAME is the user the database is read as (the name is also the password); without it the
// library's default user reads, who may not be allowed to read the dictionary tables: the checks
// that rest on a table this user may not read are left out, and the report (and a note on
// standard error) names the tables and the checks.
// The report (text, or JSON with --json) goes to standard output; failures are explained in one
// line on standard error that begins "vqlint: ".
// Guarantees:
//   1. Every outcome is one of the exit codes below, never a crash: damaged databases and
//      command files of any content give findings or a failure code.
//   2. The same inputs give the same bytes: findings are sorted, duplicates (a file read more
//      than once by the analysis) are listed once.
//   3. All state of a run lives in one VqlintRun, so a process can run vqlint any number of
//      times; nothing is written to any file.
#ifndef VESPRA_TOOLS_VQLINT_VQLINT_H
#define VESPRA_TOOLS_VQLINT_VQLINT_H

#include <optional>
#include <string>
#include <vector>

#include "common/program_help.h"
#include "tools/vqlint/findings.h"

enum VqlintExit : int {
  kVqlintClean = 0,       // nothing found
  kVqlintFindings = 1,    // at least one finding
  kVqlintUsage = 2,       // a wrong command line
  kVqlintDatabase = 3,    // the database cannot be opened
  kVqlintDictionary = 4,  // a dictionary table is damaged: the library fails on it
  kVqlintStart = 5,       // the start file cannot be opened or read as a start
  kVqlintOutput = 6,      // the report cannot be written, or memory ran out
};

struct VqlintArgs {
  bool json = false;
  std::string user;                      // "" for the library's default user
  std::string database;
  std::optional<std::string> procedure;  // the procedure form's procedure
  std::string start_file;                // as given, with its directory
};

struct VqlintRun {
  std::vector<Finding> findings;  // sorted, without duplicates, once the run has checked
  std::string report;             // the text or JSON report
  std::string error;              // the failure's line for standard error, without "vqlint: "
  std::string note;               // what the report leaves out, for standard error ("" if none)
};

// Parses argv (argc counts the program name). True with args filled, false with a reason.
bool parse_vqlint_args(int argc, const char* const* argv, VqlintArgs* args, std::string* why);
// What vqlint says for --help and --version (as the only argument), and its usage.
extern const ProgramHelp kVqlintHelp;

// Checks the application against the database and leaves the report in run->report. Returns
// the exit code (run->error says why for codes 2 and above).
int run_vqlint(const VqlintArgs& args, VqlintRun* run);

// The program: parse, run, write the report to standard output.
int vqlint_main(int argc, const char* const* argv);

#endif  // VESPRA_TOOLS_VQLINT_VQLINT_H
