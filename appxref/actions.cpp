// appxref/actions.cpp: the semantic actions of the command grammar.
#include "appxref/actions.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "appxref/call_tree.h"
#include "appxref/config.h"
#include "appxref/error_list.h"
#include "appxref/file_stack.h"
#include "appxref/lexer.h"

namespace {

using OptText = std::optional<std::string>;

// A name with a "." after its first character names a file; other names (".x" included) name
// a procedure, menu or form.
bool names_file(const char* name) { return name[0] != '\0' && std::strchr(name + 1, '.'); }

// An empty text still counts as given here: the result holds a value even for "". Callers pass
// std::nullopt when the node is to have no such name.
OptText text_of(const char* text) { return std::string(text); }

// The indentation counts towards kNodeTextMax, so a long statement loses more of its end the
// deeper it is nested.
void set_node_text(AppxrefRun* run) {
  std::string text = indent_for(&run->config, run->files.depth) + run->lexer.statement_text;
  if (text.size() > kNodeTextMax) text.resize(kNodeTextMax);
  run->actions.node_text = std::move(text);
}

// Takes copies in run->actions, because open_target may make another file the current one before
// the node is made. Helpers that open a target must therefore call this first. With no open file
// the line is 0 and the caller is empty.
void set_statement_context(AppxrefRun* run) {
  run->lexer.keyword_state = -1;
  set_node_text(run);
  FileFrame* frame = current_frame(run);
  run->actions.node_line = frame != nullptr ? frame->line_counter : 0;
  run->actions.caller_name = frame != nullptr ? frame->display_name : std::string();
}

// Opens the target of a RUN, INPUT or QUIT TO and notes the outcome for the node.
void open_target(AppxrefRun* run, const OptText& procedure, std::string* file) {
  // The file name is passed for change in place: opening may map its extension, and add_call_child
  // later puts the old one back. A failed open does not stop the command; its node is still made,
  // with found = 0.
  int16_t result = open_command_file(run, procedure, file);
  run->actions.found = result == kOpenOk ? 1 : 0;
  if (result != kOpenOk) record_open_failure(run, &run->actions.node_text, result);
}

// The file may be changed in place by add_call_child, so callers hand over a local copy.
void child(AppxrefRun* run, const OptText& procedure, std::string* file, int16_t kind) {
  const ActionContext& a = run->actions;
  add_call_child(run, procedure, file, kind, a.node_text, a.node_line, a.found, a.caller_name);
}

// A command that names two files can pass with_text = false for its second node, so that the
// statement's text is held once while both nodes keep the line and caller.
void sibling(AppxrefRun* run, const OptText& procedure, const OptText& file, int16_t kind,
             bool with_text = true) {
  const ActionContext& a = run->actions;
  add_call_sibling(run, procedure, file, kind, with_text ? OptText(a.node_text) : std::nullopt,
                   a.node_line, a.caller_name);
}

bool is_terminator(int token) {
  return token == kTokLineEnd || token == ';' || token == kTokEndOfFile || token == kTokEndOfInput;
}

// Keeps the words of the command being read, and the line it began on: a line is counted when
// it ends, so a first word arrives while its line is not yet counted, unless an earlier
// command on the same line ended at a ";".
void note_statement_word(AppxrefRun* run, int token) {
  ActionContext* a = &run->actions;
  if (a->statement_ended || a->statement_words.empty()) {
    // The old words go when the next command's first token arrives, not at the terminator, so an
    // action that runs after the terminator was read still finds them.
    if (a->statement_ended) a->statement_words.clear();
    a->statement_ended = false;
    FileFrame* frame = current_frame(run);
    // With line_counter at 4, a first word on a line not yet counted gives 5; once line_counted is
    // set it gives 4.
    a->statement_line = frame == nullptr ? 0
                        : frame->line_counted ? frame->line_counter : frame->line_counter + 1;
  }
  if (is_terminator(token)) {
    a->statement_ended = true;
    return;
  }
  // Further words are dropped silently. The terminator test stands above this one, so a command
  // that is too long still ends properly.
  if (a->statement_words.size() >= kStatementWordsMax) return;
  // A token below 256 is the character itself and becomes a word of one character.
  if (token < 256) a->statement_words.push_back(std::string(1, static_cast<char>(token)));
  else a->statement_words.push_back(run->lexer.token_text);
}

// The line is statement_line, where the command began, and not node_line, which follows the line
// counter when the action runs.
void record_command(AppxrefRun* run, int16_t kind, std::vector<std::string> words) {
  CommandRecord record;
  record.kind = kind;
  record.words = std::move(words);
  FileFrame* frame = current_frame(run);
  if (frame != nullptr) record.calling_file = frame->display_name;
  record.line = run->actions.statement_line;
  run->commands.push_back(std::move(record));
}

}  // namespace

// Only the first byte is set, so a reader must stop at the NUL and not use the rest of the array.
ParserValue empty_value() {
  ParserValue value;
  value.text[0] = '\0';
  return value;
}

// A longer text is cut without notice: one of 85 characters keeps its first 79 and the NUL still
// fits.
ParserValue value_of(const char* text) {
  ParserValue value;
  size_t length = std::strlen(text);
  if (length > kWordMax) length = kWordMax;
  std::memcpy(value.text, text, length);
  value.text[length] = '\0';
  return value;
}

int parser_next_token(AppxrefRun* run, ParserValue* value) {
  int token = next_token(run);
  *value = value_of(run->lexer.token_text.c_str());
  // Kept for parser_error, which is given only a message and reports the error at this token.
  run->actions.lookahead = token;
  run->actions.tokens_read++;
  note_statement_word(run, token);
  return token;
}

void parser_error(AppxrefRun* run, const char* /*message*/) {
  report_syntax_error(run, run->actions.lookahead);
}

// ---- lines and terminators ----

void act_line_done(AppxrefRun* run) {
  // The file is closed here and not in act_end_of_file, which only sets eof_pending: a last
  // command that ends at the end-of-file mark must still find its own file as the current frame.
  if (run->files.eof_pending) end_command_file(run);
}

void act_after_syntax_error(AppxrefRun* run) { run->lexer.keyword_state = -1; }

void act_empty_command(AppxrefRun* run) { run->lexer.keyword_state = -1; }

void act_section_header(AppxrefRun* run) {
  run->lexer.section_mode = kSectionCommand;
  run->lexer.keyword_state = -1;
  end_command_file(run);
}

void act_line_end(AppxrefRun* run) {
  flush_pending_error(run);
  run->lexer.at_command_start = true;
}

void act_end_of_file(AppxrefRun* run) {
  run->files.eof_pending = true;
  run->lexer.at_command_start = true;
  flush_pending_error(run);
}

void act_sub_state(AppxrefRun* run, int16_t table) { run->lexer.sub_state = table; }

void act_reset_keywords(AppxrefRun* run) { run->lexer.keyword_state = -1; }

// ---- commands that continue in another file ----

void act_run(AppxrefRun* run, const char* run_name, const char* in_part) {
  set_statement_context(run);
  // With an IN part the file is the one named there and run_name is the procedure in it; without
  // one, run_name itself goes to open_target as the file.
  if (in_part[0] != '\0') {
    std::string file = in_part;
    open_target(run, text_of(run_name), &file);
    child(run, text_of(run_name), &file, kTokRun);
    return;
  }
  std::string file = run_name;
  open_target(run, std::nullopt, &file);
  if (names_file(run_name)) {
    child(run, std::nullopt, &file, kTokRun);
  } else {
    // A procedure of the calling file: the node names the procedure as written.
    run->config.remembered_extension.clear();
    // A copy, since caller_name is also handed to add_call_child as the calling file. With the
    // remembered extension emptied, restore_extension cannot give the caller's name the target's
    // old extension.
    std::string caller = run->actions.caller_name;
    child(run, text_of(run_name), &caller, kTokRun);
  }
}

void act_input(AppxrefRun* run, const char* name) {
  set_statement_context(run);
  std::string file = name;
  open_target(run, std::nullopt, &file);
  child(run, std::nullopt, &file, kTokInput);
}

void act_quit(AppxrefRun* run, const char* quit_to) {
  set_statement_context(run);
  // QUIT alone opens nothing, so it is a sibling without names, and the cross-reference drops its
  // kind. QUIT TO continues elsewhere and makes a child.
  if (quit_to[0] == '\0') {
    sibling(run, std::nullopt, std::nullopt, kKindQuitAlone);
    return;
  }
  std::string file = quit_to;
  open_target(run, std::nullopt, &file);
  child(run, std::nullopt, &file, kTokQuit);
}

// ---- commands that name an object ----

void act_reference(AppxrefRun* run, int16_t kind, const char* name) {
  set_statement_context(run);
  // The object goes in the file field with no procedure; record_from_dump then takes the file as
  // the entry's name.
  sibling(run, std::nullopt, text_of(name), kind);
}

void act_flow_end(AppxrefRun* run, int16_t kind) {
  set_statement_context(run);
  sibling(run, std::nullopt, std::nullopt, kind);
}

ParserValue act_choose_listing(AppxrefRun* run, const char* list) {
  record_command(run, kTokChoose, {list});
  // Emptied so that a later act_choose cannot take up the menu of an earlier CHOOSE.
  run->actions.menu_name.clear();
  return empty_value();
}

ParserValue act_choose_menu(AppxrefRun* run, const char* menu, const char* in_part) {
  // A parser value holds one text, so the menu waits here for act_choose while the source file is
  // returned as the value.
  run->actions.menu_name = menu;
  if (in_part[0] != '\0') return value_of(in_part);
  FileFrame* frame = current_frame(run);
  return value_of(frame != nullptr ? frame->display_name.c_str() : "");
}

void act_choose(AppxrefRun* run, const char* source) {
  set_statement_context(run);
  const std::string& menu = run->actions.menu_name;
  // MENU1 chosen in A.CMD gives procedure MENU1 and file A.CMD. MENU1.CMD stays in the procedure
  // field with no file, and source is not used.
  OptText file = names_file(menu.c_str()) ? std::nullopt : text_of(source);
  sibling(run, menu, file, kTokChoose);
}

void act_display(AppxrefRun* run, const char* name, const char* in_part) {
  set_statement_context(run);
  // FORM1 IN F.CMD gives procedure FORM1 in F.CMD, FORM1 alone gives FORM1 in the calling file,
  // and F.CMD alone gives a file without a procedure.
  if (in_part[0] != '\0') sibling(run, text_of(name), text_of(in_part), kTokDisplay);
  else if (!names_file(name)) sibling(run, text_of(name), run->actions.caller_name, kTokDisplay);
  else sibling(run, std::nullopt, text_of(name), kTokDisplay);
}

ParserValue act_rename_files(AppxrefRun* run, const char* old_name, const char* new_name) {
  run->actions.rename_old = old_name;
  run->actions.rename_new = new_name;
  return value_of(old_name);
}

void act_rename(AppxrefRun* run, const char* what) {
  run->lexer.keyword_state = -1;
  // The argument is only tested for being empty; the names come from rename_old and rename_new,
  // which act_rename_files must have set before.
  if (what[0] == '\0') return;
  set_statement_context(run);
  sibling(run, std::nullopt, run->actions.rename_old, kTokRename);
  sibling(run, std::nullopt, run->actions.rename_new, kTokRename, false);
}

void act_copy(AppxrefRun* run, const char* from, const char* to) {
  set_statement_context(run);
  sibling(run, std::nullopt, text_of(from), kTokCopy);
  sibling(run, std::nullopt, text_of(to), kTokCopy, false);
}

void act_enter(AppxrefRun* run, const char* form, const char* source) {
  record_command(run, kTokEnter, {form});
  // Reset here as well because an ENTER without a source returns before set_statement_context
  // would do it. Its form is recorded either way.
  run->lexer.keyword_state = -1;
  if (source[0] == '\0') return;
  set_statement_context(run);
  sibling(run, std::nullopt, text_of(source), kTokEnter);
}

void act_enter_variables(AppxrefRun* run, const char* form) {
  if (form[0] != '\0') record_command(run, kTokEnter, {form});
  run->lexer.keyword_state = -1;
}

void act_load(AppxrefRun* run, const char* table) { record_command(run, kTokLoad, {table}); }

void act_load_from(AppxrefRun* run, const char* file) {
  run->lexer.keyword_state = -1;
  run->actions.load_file = file;
  if (run->actions.load_file.empty()) return;
  set_statement_context(run);
  sibling(run, std::nullopt, run->actions.load_file, kTokLoad);
}

void act_output(AppxrefRun* run, const char* target, const char* with) {
  set_statement_context(run);
  // Either name may be absent. When both are given, two nodes are made and each carries the
  // statement's text.
  if (target[0] != '\0') sibling(run, std::nullopt, text_of(target), kTokOutput);
  if (with[0] != '\0') sibling(run, std::nullopt, text_of(with), kTokOutput);
}

void act_define(AppxrefRun* run, const char* name) {
  run->lexer.keyword_state = -1;
  if (name[0] == '\0') return;
  set_statement_context(run);
  // This must follow set_statement_context, which would otherwise overwrite the lexer's
  // define_line with the current line counter.
  run->actions.node_line = run->lexer.define_line;
  sibling(run, std::nullopt, text_of(name), kTokDefine);
}

// ---- commands outside the grammar ----

void act_other_command(AppxrefRun* run) {
  // Kind 0 marks a command outside the grammar. The words are copied, so the context keeps its
  // own, and no tree node is made.
  record_command(run, 0, run->actions.statement_words);
  run->lexer.keyword_state = -1;
  set_node_text(run);
}

// Unlike act_other_command, this leaves the lexer's keyword state as it stands.
void act_device_command(AppxrefRun* run) {
  record_command(run, 0, run->actions.statement_words);
  set_node_text(run);
}
