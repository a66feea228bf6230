// appxref/error_list.cpp: error entries for failed targets and syntax errors.
#include "appxref/error_list.h"

#include <cstdio>

#include "appxref/config.h"
#include "appxref/file_stack.h"
#include "common/layout_codes.h"

namespace {

constexpr int kLabelledTextWidth = 69;

bool is_terminator(int token) {
  return token == kTokLineEnd || token == ';' || token == kTokEndOfFile;
}

// Kinds of failed targets that are reported when the cross-reference is wanted.
bool reported_with_xref(int kind) {
  // The ranges depend on the order of the token values: a token added inside one of them becomes a
  // reported kind.
  return (kind >= kTokRun && kind <= kTokPlayback) || kind == kTokReturn || kind == kTokExit ||
         kind == kTokQuit || kind == kTokRename || (kind >= kTokErase && kind <= kTokEnter) ||
         kind == kTokLoad || kind == kTokRecord || kind == kTokOutput;
}

// Kinds reported when only the call tree is wanted, or neither listing.
bool reported_without_xref(int kind) {
  return (kind >= kTokRun && kind <= kTokZip) || kind == kTokPlayback || kind == kTokReturn ||
         kind == kTokExit || kind == kTokQuit;
}

std::string entry_file_name(AppxrefRun* run) {
  FileFrame* frame = current_frame(run);
  if (frame == nullptr) return std::string();
  // Without a "." find gives npos and the whole name is taken. "CUSTOMERS.CMD" first becomes
  // "CUSTOMERS" and is then cut to "CUSTOMER".
  std::string name = frame->file_name.substr(0, frame->file_name.find('.'));
  return name.substr(0, 8);
}

}  // namespace

void write_error_entry(AppxrefRun* run) {
  ErrorListState* errors = &run->errors;
  if (!errors->text.empty()) {
    ErrorEntry entry;
    entry.label = errors->label;
    entry.file_name = entry_file_name(run);
    entry.line = errors->line;
    entry.text = errors->text.substr(0, 50);
    entry.label_slot = errors->label_slot;
    FileFrame* frame = current_frame(run);
    if (frame != nullptr) entry.source_name = frame->display_name;
    entry.statement = errors->text;
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, " %-5d ", static_cast<int>(entry.line));
    std::string name = entry.file_name;
    name.resize(9, ' ');
    text_file_put(&run->error_list, entry.label + "\n" + name + numbers + entry.text + "\n" +
                                     layout_code(LayoutCode::kEB) + "\n" +
                                     layout_code(LayoutCode::kSB));
    errors->entries.push_back(std::move(entry));
  }
  errors->label.clear();
  errors->label_slot = 0;
  errors->text.clear();
}

void report_file_error(AppxrefRun* run, std::string* text, const std::string& label) {
  size_t indent = indent_for(&run->config, run->files.depth).size();
  // Taken before the node text is cut and labelled, so the entry holds the statement without the
  // tree's indent or the label. A text no longer than the indent leaves this empty, and
  // write_error_entry then writes nothing.
  run->errors.text = text->size() > indent ? text->substr(indent, kStatementMax) : std::string();
  // Signed, because a long label would make an unsigned difference wrap around. With an indent of
  // 4 and a label of 9 characters, 56 characters are kept, indent included; the blank, brackets
  // and label add 12, which gives 68.
  long keep = kLabelledTextWidth - static_cast<long>(indent) - static_cast<long>(label.size());
  if (keep < 0) keep = 0;
  if (text->size() > static_cast<size_t>(keep)) text->resize(static_cast<size_t>(keep));
  *text += " (" + label + ")";
  if (text->size() > kNodeTextMax) text->resize(kNodeTextMax);
  run->errors.label = label;
  run->errors.line = run->actions.node_line;
  run->errors.errors_written = true;
  write_error_entry(run);
}

void record_open_failure(AppxrefRun* run, std::string* text, int16_t result) {
  if (result == kOpenNotFollowed) return;
  int slot;
  // The status is set before the reporting test, so a failure of an unlisted kind still counts,
  // and a later failure overwrites it. Targets nested too deeply or already active leave it as it
  // was.
  switch (result) {
    case kOpenMissing: slot = kLabelMissing; run->exit_status = 1; break;
    case kOpenTooDeep: slot = kLabelTooDeep; break;
    case kOpenNoProcedure: slot = kLabelNoProcedure; run->exit_status = 2; break;
    case kOpenRecursive: slot = kLabelRecursive; break;
    default: slot = kLabelSyntax; break;
  }
  int kind = run->lexer.command_token;
  // command_token serves one failure and is then emptied; when it is 0 already, sub_state supplies
  // the kind.
  if (kind != 0) run->lexer.command_token = 0;
  else kind = run->lexer.sub_state;
  bool reported = run->config.xref_level != 0 ? reported_with_xref(kind)
                                              : reported_without_xref(kind);
  if (!reported) return;
  run->errors.label_slot = slot;
  report_file_error(run, text, message(run, slot));
}

void report_syntax_error(AppxrefRun* run, int lookahead) {
  // Inside an unmodelled command the parser's recovery drops the token and nothing is recorded.
  if (run->lexer.sub_state == kGenericTable) return;
  // When the entry is put off, label and slot wait in run->errors; flush_pending_error adds only
  // the text and the line.
  run->errors.label = message(run, kLabelSyntax);
  run->errors.label_slot = kLabelSyntax;
  if (is_terminator(lookahead)) {
    run->errors.text = run->lexer.statement_text;
    run->errors.line = run->lexer.current_line;
    write_error_entry(run);
    run->errors.errors_written = true;
    run->actions.pending_error = false;
  } else {
    // The recovery discards tokens up to the statement's terminator, where the entry is written
    // with the whole statement.
    run->actions.pending_error = true;
  }
}

void flush_pending_error(AppxrefRun* run) {
  if (run->actions.pending_error) {
    run->errors.text = run->lexer.statement_text;
    run->errors.line = run->lexer.current_line;
    write_error_entry(run);
    run->errors.errors_written = true;
    run->actions.pending_error = false;
  }
  // Done even when nothing is pending, so that the silence about errors inside an unmodelled
  // command ends with its statement.
  run->lexer.sub_state = 0;
}
