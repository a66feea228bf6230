// appxref/file_stack.cpp: opening, searching and popping command files.
#include "appxref/file_stack.h"

#include "appxref/analysis_progress.h"
#include "appxref/call_tree.h"
#include "appxref/config.h"
#include "appxref/lexer.h"

namespace {

bool same_procedure(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  // Two absent procedures match; an absent and a present one do not.
  if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
  return equal_ci(*a, *b);
}

// Looks through every open file, not just the top one. File and procedure must both match, so a
// file that runs another of its own procedures is not recursive.
bool is_recursive(const AppxrefRun* run, const std::optional<std::string>& procedure,
                  const std::string& file_name) {
  for (int d = run->files.depth; d >= 1; --d) {
    const FileFrame& frame = run->files.frames[d - 1];
    if (same_procedure(frame.procedure, procedure) && equal_ci(frame.file_name, file_name))
      return true;
  }
  return false;
}

bool ends_search(int token) { return token == kTokEndOfInput || token == kTokEndOfFile; }

// Reads tokens of the top file up to "$COMMAND", line end, the procedure's name and its line end.
bool find_procedure(AppxrefRun* run, const std::string& procedure) {
  for (;;) {
    int token = next_token(run);
    if (ends_search(token)) return false;
    if (token != kTokCommandHeader) continue;
    // The first token read here is the line end, the second the name, which token_text then holds.
    // Another name sends the search on to the next header.
    if (ends_search(next_token(run)) || ends_search(next_token(run))) return false;
    if (!equal_ci(run->lexer.token_text, procedure)) continue;
    next_token(run);  // the line end after the name
    // The procedure's body begins here, so the lexer is set to take the next word as the start of
    // a command.
    run->lexer.at_command_start = true;
    run->lexer.keyword_state = -1;
    return true;
  }
}

}  // namespace

FileFrame* current_frame(AppxrefRun* run) {
  return run->files.depth > 0 ? &run->files.frames[run->files.depth - 1] : nullptr;
}

int16_t open_command_file(AppxrefRun* run, const std::optional<std::string>& procedure,
                          std::string* file_name) {
  AppxrefConfig* config = &run->config;
  FileStack* files = &run->files;
  // Emptied before the mapping, so that an extension left from an earlier open cannot reach
  // restore_extension below.
  config->remembered_extension.clear();
  if (!config->call_tree_wanted && config->xref_level > 1 && files->parsing_started)
    return kOpenNotFollowed;
  if (files->depth >= kMaxDepth) return kOpenTooDeep;
  // Past the read budget further targets are refused like too deep a nesting, so an application
  // whose files run each other over and over still ends (and says where it stopped).
  if (files->parsing_started && files->chars_read > run->options.read_budget) return kOpenTooDeep;
  map_extension(config, file_name);
  std::string path = names_own_directory(*file_name) ? *file_name : config->dir_prefix + *file_name;
  // Compared after the mapping, because the frames hold mapped names, and before the open, so that
  // a file already active is not opened again.
  if (is_recursive(run, procedure, *file_name)) return kOpenRecursive;

  FileFrame* frame = &files->frames[files->depth];
  if (!reader_open(&frame->stream, path)) return kOpenMissing;
  // Raised before the search, because next_token reads the top file. A failed search closes the
  // file and lowers the depth again.
  files->depth++;
  frame->line_counter = 0;
  frame->chars_read = 0;
  frame->line_counted = false;
  frame->implied_end_given = false;
  frame->eof_end_given = false;
  std::optional<LexerState> before_search;
  // The search reads through the shared lexer and overwrites the caller's place in its statement;
  // this copy puts it back when the procedure is not found.
  if (procedure.has_value()) before_search = run->lexer;
  run->lexer.section_mode = procedure.has_value() ? kSectionCommand : 0;
  if (procedure.has_value() && !find_procedure(run, *procedure)) {
    reader_close(&frame->stream);
    files->depth--;
    run->lexer = std::move(*before_search);
    return kOpenNoProcedure;
  }
  frame->display_name = *file_name;
  if (!config->remembered_extension.empty() && file_name->find('.') != std::string::npos)
    restore_extension(config, &frame->display_name);
  files->eof_pending = false;
  frame->procedure = procedure;
  frame->file_name = *file_name;
  progress_file_opened(run);
  return kOpenOk;
}

void end_command_file(AppxrefRun* run) {
  FileStack* files = &run->files;
  if (files->depth == 0) return;
  FileFrame* frame = &files->frames[files->depth - 1];
  // The stream is closed before the frame that holds it is overwritten. One call level is closed
  // for each file popped, which keeps the tree in step with the stack.
  reader_close(&frame->stream);
  *frame = FileFrame{};
  files->depth--;
  close_call_level(&run->tree);
  files->eof_pending = false;
}
