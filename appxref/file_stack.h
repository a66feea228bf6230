// appxref/file_stack.h: the stack of command files being read.
// A RUN, INPUT or QUIT TO pushes its target file; the lexer reads the top file; the end of the
// file (or, in a procedure file, the next section header) pops it and reading goes on in the
// caller right after the calling statement. A procedure is found by reading the procedure file's
// tokens up to a $COMMAND line followed by a line holding the procedure's name.
// Results of open_command_file: 0 opened, 1 the file cannot be opened, 2 the procedure is not in
// the file, 5 nesting too deep (nine files are open), 7 the same procedure of the same file is
// already being read, 99 not followed (the call tree is off and the cross-reference level is
// above 1: only the start file is read).
// Guarantees:
//   1. The depth stays within 0 to 9; a refused or failed open leaves the stack as it was.
//   2. A procedure search that fails leaves the lexer as it was before the search, so the
//      caller's next statement is read as if the search had not happened.
//   3. The extension remembered by map_extension after an open belongs to this open's target
//      (it is emptied first, so a refused target leaves none behind).
#ifndef VESPRA_APPXREF_FILE_STACK_H
#define VESPRA_APPXREF_FILE_STACK_H

#include <optional>
#include <string>

#include "appxref/run_state.h"

// Opens a command file (and finds the procedure in it). The file name is changed in place by
// map_extension. Returns one of the results above.
int16_t open_command_file(AppxrefRun* run, const std::optional<std::string>& procedure,
                          std::string* file_name);
// Pops the top file and closes its level of the call tree. Does nothing at depth 0.
void end_command_file(AppxrefRun* run);
// The top frame, or null when no file is open.
FileFrame* current_frame(AppxrefRun* run);

#endif  // VESPRA_APPXREF_FILE_STACK_H
