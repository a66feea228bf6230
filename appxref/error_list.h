// appxref/error_list.h: the error list ("errlist.txt"): syntax errors and command files that
// were not followed.
// An entry is its label and a line end, written right behind the {SB} that ends the heading or
// the previous entry; then the file's name (up to its first ".", at most 8 characters)
// left-aligned in 9 columns, a blank, the line left-aligned in 5 columns, a blank, the statement
// cut to 50 characters, a line end; then {EB}, a line end and {SB}.
// A syntax error is written when its statement ends: at once when the parser met it at the
// statement's terminator (a line end, ";" or the end of the file), otherwise when the terminator
// is reached; inside an unmodelled command nothing is recorded.
// Guarantees:
//   1. Every entry written is also kept in run->errors.entries, in order.
//   2. An entry whose text is empty is not written; the label and text are emptied after each.
#ifndef VESPRA_APPXREF_ERROR_LIST_H
#define VESPRA_APPXREF_ERROR_LIST_H

#include <string>

#include "appxref/run_state.h"

// Message slots of the error labels.
enum : int {
  kLabelTooDeep = 1,
  kLabelNoProcedure = 2,
  kLabelMissing = 3,
  kLabelRecursive = 4,
  kLabelSyntax = 5,
};

// After a failed open of a RUN, INPUT or QUIT TO target: sets the exit status and, for the kinds
// the run's mode reports, writes an entry and appends the label to the node text.
void record_open_failure(AppxrefRun* run, std::string* text, int16_t result);
// Writes an entry for a failed target; the text gets " (label)" after it, cut to fit.
void report_file_error(AppxrefRun* run, std::string* text, const std::string& label);
// Writes the entry being made (when its text is not empty) and empties it.
void write_error_entry(AppxrefRun* run);

// The parser's error callback; lookahead is the token the parser could not use.
void report_syntax_error(AppxrefRun* run, int lookahead);
// Writes a syntax error waiting for its statement's end; called at every terminator.
void flush_pending_error(AppxrefRun* run);

#endif  // VESPRA_APPXREF_ERROR_LIST_H
