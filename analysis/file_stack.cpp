// analysis/file_stack.cpp: opening, searching and popping command files.
#include "analysis/file_stack.h"

#include "analysis/progress.h"
#include "analysis/text_compare.h"

namespace {

bool same_procedure(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
  return equal_ci(*a, *b);
}

bool is_recursive(const FileStack& files, const std::optional<std::string>& procedure,
                  const std::string& file_name) {
  for (int d = files.depth; d >= 1; --d) {
    const FileFrame& frame = files.frames[d - 1];
    if (same_procedure(frame.procedure, procedure) && equal_ci(frame.file_name, file_name))
      return true;
  }
  return false;
}

bool ends_search(int token) { return token == kTokenEndOfInput || token == TK_EOFMARK; }

// Reads tokens of the top file up to "$COMMAND", line end, the procedure's name and its line end.
bool find_procedure(FileStack* files, LexerState* lexer, const std::string& procedure) {
  for (;;) {
    int token = next_token(lexer, files);
    if (ends_search(token)) return false;
    if (token != TK_DOLLAR_COMMAND) continue;
    if (ends_search(next_token(lexer, files)) || ends_search(next_token(lexer, files))) return false;
    if (!equal_ci(token_text(*lexer), procedure)) continue;
    next_token(lexer, files);  // the line end after the name
    mark_command_start(lexer);
    reset_keywords(lexer);
    return true;
  }
}

}  // namespace

FileStack::~FileStack() { close_command_files(this); }

int16_t open_command_file(FileStack* files, LexerState* lexer, const AnalysisSettings& settings,
                          const std::optional<std::string>& procedure, std::string* file_name) {
  files->remembered_extension.clear();
  if (!settings.call_tree_wanted && settings.xref_level > 1 && files->parsing_started)
    return kOpenNotFollowed;
  if (files->depth >= kMaxDepth) return kOpenTooDeep;
  // Past the read budget further targets are refused like too deep a nesting, so an application
  // whose files run each other over and over still ends (and says where it stopped).
  if (files->parsing_started && read_budget_spent(*lexer)) return kOpenTooDeep;
  // The replaced extension is remembered for the node made next, also when the open fails.
  files->remembered_extension = map_extension(settings.extension_map, file_name);
  const std::string& remembered = files->remembered_extension;
  std::string path = path_of(settings, *file_name);
  if (is_recursive(*files, procedure, *file_name)) return kOpenRecursive;

  FileFrame* frame = &files->frames[files->depth];
  if (!reader_open(&frame->stream, path)) return kOpenMissing;
  files->depth++;
  frame->reading = FrameReading{};
  std::optional<LexerState> before_search;
  if (procedure.has_value()) before_search = *lexer;
  start_file_section(lexer, procedure.has_value());
  if (procedure.has_value() && !find_procedure(files, lexer, *procedure)) {
    reader_close(&frame->stream);
    files->depth--;
    *lexer = std::move(*before_search);
    return kOpenNoProcedure;
  }
  frame->display_name = *file_name;
  if (!remembered.empty() && file_name->find('.') != std::string::npos)
    restore_extension(remembered, &frame->display_name);
  files->eof_pending = false;
  frame->procedure = procedure;
  frame->file_name = *file_name;
  progress_file_opened(files);
  return kOpenOk;
}

void end_command_file(FileStack* files) {
  if (files->depth == 0) return;
  FileFrame* frame = &files->frames[files->depth - 1];
  reader_close(&frame->stream);
  *frame = FileFrame{};
  files->depth--;
  files->eof_pending = false;
}

void close_command_files(FileStack* files) {
  for (FileFrame& frame : files->frames) reader_close(&frame.stream);
  files->depth = 0;
}

int32_t top_line_counter(const FileStack& files) {
  const FileFrame* frame = top_frame(files);
  return frame != nullptr ? frame->reading.line_counter : 0;
}

int32_t line_being_read(const FileStack& files) {
  const FileFrame* frame = top_frame(files);
  if (frame == nullptr) return 0;
  return frame->reading.line_counted ? frame->reading.line_counter
                                     : frame->reading.line_counter + 1;
}

std::string top_display_name(const FileStack& files) {
  const FileFrame* frame = top_frame(files);
  return frame != nullptr ? frame->display_name : std::string();
}
