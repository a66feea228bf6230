// appxref/driver.h: the application analyser's run, from its arguments to its exit code.
//   appxref XrefWidth CallTree XrefLevel OutputFile DirPrefix StartFile
//   appxref XrefWidth CallTree XrefLevel OutputFile DirPrefix Procedure IN ProcedureFile
// The analysis (analysis/application_model.h) parses the start file and follows every RUN,
// INPUT and QUIT TO into further command files; this program writes its model as the call tree
// (when CallTree is 1) into the output file (opened for appending), the cross-reference into
// "xrefout.txt" (when XrefLevel is not 0) and the error list into "errlist.txt"; then it appends
// the cross-reference and, when errors were found, the error list to the output file.
// "ky_call.msg" and "TAVO.CFG" are read from the current directory.
//
// Exit codes: appxref/exit_codes.h. 999 comes before any file is touched.
//
// Message slots of "ky_call.msg": 1-5 error labels (nested too deeply, procedure not found,
// cannot be opened, already active, syntax error); 6 call tree title; 7 caption before the quoted
// start command; 8 caption before the start file's date; 9 text after its size; 10 caption before
// the run date; 11 page caption; 12, 24, 25 call tree column headings; 13 call tree table caption;
// 14, 21 cross-reference column headings; 15 cross-reference table caption; 16, 17 error list
// column headings; 18 + 20 error list table caption; 23 + 19 error list title; 22
// cross-reference title.
#ifndef VESPRA_APPXREF_DRIVER_H
#define VESPRA_APPXREF_DRIVER_H

#include "appxref/exit_codes.h"
#include "appxref/run_state.h"
#include "common/program_help.h"

// Runs one analysis in the current directory; run is reset first. Returns the exit code; a
// failing one leaves its cause in run->failure.
int run_appxref(int argc, const char* const* argv, AppxrefRun* run);

// What appxref says for --help and --version, and its usage.
extern const ProgramHelp kAppxrefHelp;

// The program: --help and --version, the run, and the line on standard error that names the
// cause of a failing exit (the usage for a wrong command line). Returns the exit code.
int appxref_main(int argc, const char* const* argv, AppxrefRun* run);

#endif  // VESPRA_APPXREF_DRIVER_H
