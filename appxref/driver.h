// appxref/driver.h: the application analyser's run, from its arguments to its exit code.
//   appxref XrefWidth CallTree XrefLevel OutputFile DirPrefix StartFile
//   appxref XrefWidth CallTree XrefLevel OutputFile DirPrefix Procedure IN ProcedureFile
// The analyser parses the start file, follows every RUN, INPUT and QUIT TO into further command
// files, and writes the call tree (when CallTree is 1) into the output file (opened for
// appending), the cross-reference into "xrefout.txt" (when XrefLevel is not 0) and the error list
// into "errlist.txt"; then it appends the cross-reference and, when errors were found, the error
// list to the output file. "ky_call.msg" and "TAVO.CFG" are read from the current directory.
//
// Exit codes: 0 every target found (or not followed); 1 the message file is missing, or the last
// failed target could not be opened; 2 no memory for the messages, or the last failed target was
// a missing procedure, or the procedure file does not begin with a "$" word; 3 out of memory;
// 4 a listing cannot be opened or written; 8 "TAVO.CFG" cannot be read; 9 the start file cannot be
// opened as asked; 10 the plain start file begins with a "$" word; 999 fewer than six arguments, or
// eight whose seventh is not "IN" (before any file is touched).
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

#include <optional>
#include <string>

#include "appxref/run_state.h"

// Runs one analysis in the current directory; run is reset first. Returns the exit code.
int run_appxref(int argc, const char* const* argv, AppxrefRun* run);

// The analysis alone, for tools that read what it records: builds the start command from the
// procedure (or none) and the start file, adds the start node, opens the start file and parses
// the application, with the settings already in run->config (a fresh run's, or those that
// reset_run leaves, changed by the caller: DirPrefix, the configuration record, the listings
// wanted). No message file, configuration file or listing is read or written; the error
// entries carry their label slots and empty labels unless the caller loaded messages.
// Returns 0, or the exit code that ended the analysis early: 2 or 10 the start file's first
// word breaks its rule, 3 out of memory, 9 the start file cannot be opened as asked.
int analyse_application(AppxrefRun* run, const std::optional<std::string>& procedure,
                        const std::string& start_file);

#endif  // VESPRA_APPXREF_DRIVER_H
