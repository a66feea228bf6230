// analysis/error_list.h: the error list: syntax errors and command files that were not followed.
// An entry records the label (a message slot and its text), the file's name (up to its first ".",
// at most 8 characters), the line, the statement cut to 50 characters, and for readers of the
// model the whole statement and the display name of the file holding it. A syntax error is
// entered when its statement ends: at once when the parser met it at the statement's terminator
// (a line end, ";" or the end of the file), otherwise when the terminator is reached; inside an
// unmodelled command nothing is recorded.
// Guarantees:
//   1. Every entry made is kept in entries, in order, and handed to the sink (when one is set) as
//      it is made, so a listing can be written while the analysis goes on.
//   2. An entry whose text is empty is not made; the label and text are emptied after each.
//   3. target_status is 1 after a target file that could not be opened and 2 after a missing
//      procedure, the last such failure deciding; 0 when there was none.
#ifndef VESPRA_ANALYSIS_ERROR_LIST_H
#define VESPRA_ANALYSIS_ERROR_LIST_H

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/file_stack.h"
#include "analysis/lexer.h"
#include "analysis/settings.h"

// Message slots of the error labels.
enum : int {
  kLabelTooDeep = 1,
  kLabelNoProcedure = 2,
  kLabelMissing = 3,
  kLabelRecursive = 4,
  kLabelSyntax = 5,
};

constexpr size_t kErrorTextShown = 50;  // characters of the statement an entry shows

// An entry of the error list, as listed, with what the listed entry leaves out.
struct ErrorEntry {
  std::string label;
  std::string file_name;          // the file's name up to its first ".", at most 8 characters
  int32_t line = 0;
  std::string text;               // cut to 50 characters
  int label_slot = 0;             // the label's message slot: 1-4 a failed target, 5 syntax
  std::string source_name;        // the display name of the file holding the statement
  std::string statement;          // the whole text, as the entry was made of it
  int32_t name_line = 0;          // a failed target: the line its name begins on (line is the
                                  // statement's end); 0 for a syntax error
};

// Told of each entry as it is made.
struct ErrorSink {
  void (*write)(void* context, const ErrorEntry& entry) = nullptr;
  void* context = nullptr;
};

struct ErrorList {
  std::string label;              // of the entry being made
  int label_slot = 0;
  std::string text;
  int32_t line = 0;
  int32_t name_line = 0;
  bool errors_written = false;
  bool pending_syntax_error = false;  // a syntax error waits for its statement's terminator
  int16_t target_status = 0;
  std::vector<ErrorEntry> entries;
  ErrorSink sink;
};

// After a failed open of a RUN, INPUT or QUIT TO target: sets target_status and, for the kinds
// the settings report (the lexer's failed-target kind, which this takes), makes an entry (line:
// the calling statement's; name_line: the target name's) and appends the label to the node text.
void record_open_failure(ErrorList* errors, const AnalysisSettings& settings,
                         const FileStack& files, LexerState* lexer, int32_t node_line,
                         int32_t name_line, std::string* text, int16_t result);
// Makes the entry being made (when its text is not empty) and empties it.
void write_error_entry(ErrorList* errors, const FileStack& files);

// The parser's error callback; lookahead is the token the parser could not use.
void report_syntax_error(ErrorList* errors, const AnalysisSettings& settings,
                         const LexerState& lexer, const FileStack& files, int lookahead);
// Makes the entry of a syntax error waiting for its statement's end; called at every terminator.
void flush_pending_error(ErrorList* errors, const LexerState& lexer, const FileStack& files);

#endif  // VESPRA_ANALYSIS_ERROR_LIST_H
