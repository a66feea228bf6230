// analysis/error_list.cpp: error entries for failed targets and syntax errors.
#include "analysis/error_list.h"

#include "analysis/call_tree.h"
#include "analysis/keywords.h"

namespace {

constexpr int kLabelledTextWidth = 69;

bool is_terminator(int token) { return token == TK_CR || token == ';' || token == TK_EOFMARK; }

// Kinds of failed targets that are reported when the cross-reference is wanted.
bool reported_with_xref(int kind) {
  return (kind >= TK_RUN && kind <= TK_PLAYBACK) || kind == TK_RETURN || kind == TK_EXIT ||
         kind == TK_QUIT || kind == TK_RENAME || (kind >= TK_ERASE && kind <= TK_ENTER) ||
         kind == TK_LOAD || kind == TK_RECORD || kind == TK_OUTPUT;
}

// Kinds reported when only the call tree is wanted, or neither listing.
bool reported_without_xref(int kind) {
  return (kind >= TK_RUN && kind <= TK_ZIP) || kind == TK_PLAYBACK || kind == TK_RETURN ||
         kind == TK_EXIT || kind == TK_QUIT;
}

std::string entry_file_name(const FileStack& files) {
  const FileFrame* frame = top_frame(files);
  if (frame == nullptr) return std::string();
  std::string name = frame->file_name.substr(0, frame->file_name.find('.'));
  return name.substr(0, 8);
}

// An entry for a failed target; the text gets " (label)" after it, cut to fit.
void report_file_error(ErrorList* errors, const AnalysisSettings& settings,
                       const FileStack& files, int32_t node_line, int32_t name_line,
                       std::string* text, int slot) {
  const std::string& label = settings.error_labels[static_cast<size_t>(slot)];
  size_t indent = indent_for(settings, files.depth).size();
  errors->text = text->size() > indent ? text->substr(indent, kStatementMax) : std::string();
  long keep = kLabelledTextWidth - static_cast<long>(indent) - static_cast<long>(label.size());
  if (keep < 0) keep = 0;
  if (text->size() > static_cast<size_t>(keep)) text->resize(static_cast<size_t>(keep));
  *text += " (" + label + ")";
  if (text->size() > kNodeTextMax) text->resize(kNodeTextMax);
  errors->label = label;
  errors->label_slot = slot;
  errors->line = node_line;
  errors->name_line = name_line;
  errors->errors_written = true;
  write_error_entry(errors, files);
}

// The syntax error of the statement that just ended.
void enter_syntax_error(ErrorList* errors, const LexerState& lexer, const FileStack& files) {
  errors->text = statement_text(lexer);
  errors->line = current_line(lexer);
  write_error_entry(errors, files);
  errors->errors_written = true;
  errors->pending_syntax_error = false;
}

}  // namespace

void write_error_entry(ErrorList* errors, const FileStack& files) {
  if (!errors->text.empty()) {
    ErrorEntry entry;
    entry.label = errors->label;
    entry.file_name = entry_file_name(files);
    entry.line = errors->line;
    entry.name_line = errors->name_line;
    entry.text = errors->text.substr(0, kErrorTextShown);
    entry.label_slot = errors->label_slot;
    entry.source_name = top_display_name(files);
    entry.statement = errors->text;
    if (errors->sink.write != nullptr) errors->sink.write(errors->sink.context, entry);
    errors->entries.push_back(std::move(entry));
  }
  errors->label.clear();
  errors->label_slot = 0;
  errors->name_line = 0;
  errors->text.clear();
}

void record_open_failure(ErrorList* errors, const AnalysisSettings& settings,
                         const FileStack& files, LexerState* lexer, int32_t node_line,
                         int32_t name_line, std::string* text, int16_t result) {
  if (result == kOpenNotFollowed) return;
  int slot;
  switch (result) {
    case kOpenMissing: slot = kLabelMissing; errors->target_status = 1; break;
    case kOpenTooDeep: slot = kLabelTooDeep; break;
    case kOpenNoProcedure: slot = kLabelNoProcedure; errors->target_status = 2; break;
    case kOpenRecursive: slot = kLabelRecursive; break;
    default: slot = kLabelSyntax; break;
  }
  int16_t kind = take_failed_target_kind(lexer);
  bool reported = settings.xref_level != 0 ? reported_with_xref(kind) : reported_without_xref(kind);
  if (!reported) return;
  report_file_error(errors, settings, files, node_line, name_line, text, slot);
}

void report_syntax_error(ErrorList* errors, const AnalysisSettings& settings,
                         const LexerState& lexer, const FileStack& files, int lookahead) {
  // Inside an unmodelled command the parser's recovery drops the token and nothing is recorded.
  if (sub_state(lexer) == kGenericTable) return;
  errors->label = settings.error_labels[kLabelSyntax];
  errors->label_slot = kLabelSyntax;
  if (is_terminator(lookahead)) {
    enter_syntax_error(errors, lexer, files);
  } else {
    // The recovery discards tokens up to the statement's terminator, where the entry is made
    // with the whole statement.
    errors->pending_syntax_error = true;
  }
}

void flush_pending_error(ErrorList* errors, const LexerState& lexer, const FileStack& files) {
  if (errors->pending_syntax_error) enter_syntax_error(errors, lexer, files);
}
