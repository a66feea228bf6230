// analysis/actions.cpp: the semantic actions of the command grammar.
#include "analysis/actions.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_parts.h"
#include "analysis/keywords.h"

namespace {

using OptText = std::optional<std::string>;

// A name with a "." after its first character names a file; other names (".x" included) name
// a procedure, menu or form.
bool names_file(const char* name) { return name[0] != '\0' && std::strchr(name + 1, '.'); }

OptText text_of(const ParserValue& value) { return std::string(value.text); }
bool given(const ParserValue& value) { return value.text[0] != '\0'; }

void set_node_text(Analysis* run) {
  std::string text = indent_for(*run->settings, run->files.depth) + statement_text(run->lexer);
  if (text.size() > kNodeTextMax) text.resize(kNodeTextMax);
  run->actions.node_text = std::move(text);
}

void set_statement_context(Analysis* run) {
  reset_keywords(&run->lexer);
  set_node_text(run);
  run->actions.node_line = top_line_counter(run->files);
  run->actions.caller_name = top_display_name(run->files);
}

// The line of a reference: its name's, else (a value an action made) the node's.
int32_t reference_line(const Analysis* run, int32_t name_line) {
  return name_line > 0 ? name_line : run->actions.node_line;
}

// Opens the target of a RUN, INPUT or QUIT TO and notes the outcome for the node.
void open_target(Analysis* run, const OptText& procedure, std::string* file, int32_t name_line) {
  int16_t result = open_command_file(&run->files, &run->lexer, *run->settings, procedure, file);
  run->actions.found = result == kOpenOk ? 1 : 0;
  if (result != kOpenOk)
    record_open_failure(&run->errors, *run->settings, run->files, &run->lexer,
                        run->actions.node_line, reference_line(run, name_line),
                        &run->actions.node_text, result);
}

void add_reference(Analysis* run, ReferenceRole role, int16_t command, std::string name,
                   std::string file, const std::string& calling_file, int32_t line,
                   bool followed = false) {
  if (run->references == nullptr) return;
  Reference ref;
  ref.role = role;
  ref.command = command;
  ref.command_word = std::string(command_name(command));
  ref.name = std::move(name);
  ref.file = std::move(file);
  ref.calling_file = calling_file;
  ref.line = line;
  ref.followed = followed;
  run->references->push_back(std::move(ref));
}

// A reference the command names without a node of its own (a form, a table, a list), on the line
// of its name (else of the command's first word).
void add_object(Analysis* run, ReferenceRole role, int16_t command, const ParserValue& name) {
  add_reference(run, role, command, name.text, std::string(), top_display_name(run->files),
                name.line > 0 ? name.line : run->actions.statement_line);
}

// The references a command outside the grammar makes, and its unplaced words, read from its
// words.
void add_command_words_references(Analysis* run) {
  if (run->references == nullptr) return;
  add_unmodelled_references(run->actions.statement_words, top_display_name(run->files),
                            run->references, run->unplaced_words);
}

// A node under the current one, for a target that was opened (or refused); remembered is the
// extension the extension map replaced in the target's name.
void child(Analysis* run, const OptText& procedure, const std::string& file, int16_t kind,
           const std::string& remembered, int32_t name_line) {
  const ActionContext& a = run->actions;
  CallNode node;
  node.text = a.node_text;
  node.found = a.found;
  node.kind = kind;
  node.procedure = procedure;
  node.file = child_file_name(file, remembered, *run->settings);
  node.line = a.node_line;
  node.calling_file = a.caller_name;
  const bool in_file = procedure.has_value() && !procedure->empty();
  add_reference(run, ReferenceRole::kCommandFile, kind, in_file ? *procedure : *node.file,
                in_file ? *node.file : std::string(), a.caller_name,
                reference_line(run, name_line), a.found != 0);
  add_call_child(run->tree, std::move(node));
}

// A node after the current one; with a role, the reference it makes (the procedure, else the
// file, is what it names, on name_line).
void sibling(Analysis* run, const OptText& procedure, const OptText& file, int16_t kind,
             std::optional<ReferenceRole> role, int32_t name_line, bool with_text = true) {
  const ActionContext& a = run->actions;
  if (role.has_value()) {
    const bool in_file = procedure.has_value() && !procedure->empty();
    add_reference(run, *role, kind, in_file ? *procedure : file.value_or(""),
                  in_file ? file.value_or("") : std::string(), a.caller_name,
                  reference_line(run, name_line));
  }
  CallNode node;
  node.text = with_text ? OptText(a.node_text) : std::nullopt;
  node.file = file;
  node.procedure = procedure;
  node.kind = kind;
  node.line = a.node_line;
  node.calling_file = a.caller_name;
  add_call_sibling(run->tree, std::move(node));
}

// What the object named by ZIP, CALL, PLAYBACK, TYPE, RECORD, OPEN, ERASE, RELOAD, RESTORE is.
ReferenceRole role_of(int16_t kind) {
  switch (kind) {
    case TK_ZIP: case TK_CALL: return ReferenceRole::kProgram;
    case TK_PLAYBACK: case TK_TYPE: return ReferenceRole::kFileRead;
    case TK_RECORD: return ReferenceRole::kFileWritten;
    default: return ReferenceRole::kOther;
  }
}

// The end of a command file, or of a procedure at the next section header.
void pop_file(Analysis* run) {
  if (run->files.depth == 0) return;
  end_command_file(&run->files);
  close_call_level(run->tree);
}

// A terminator: a syntax error waiting for it is entered, and the command's table is left.
void end_statement(Analysis* run) {
  flush_pending_error(&run->errors, run->lexer, run->files);
  set_sub_state(&run->lexer, 0);
}

bool is_terminator(int token) {
  return token == TK_CR || token == ';' || token == TK_EOFMARK || token == kTokenEndOfInput;
}

// Keeps the words of the command being read, and the line it began on: a line is counted when
// it ends, so a first word arrives while its line is not yet counted, unless an earlier
// command on the same line ended at a ";".
void note_statement_word(Analysis* run, int token) {
  if (run->references == nullptr) return;  // the words serve only the references
  ActionContext* a = &run->actions;
  if (a->statement_ended || a->statement_words.empty()) {
    if (a->statement_ended) a->statement_words.clear();
    a->statement_ended = false;
    a->statement_line = line_being_read(run->files);
  }
  if (is_terminator(token)) {
    a->statement_ended = true;
    return;
  }
  if (a->statement_words.size() >= kStatementWordsMax) return;
  CommandWord word;
  word.line = token_line(run->lexer);
  if (token < 256) {
    word.text = std::string(1, static_cast<char>(token));
    word.single = true;
  } else if (token == TK_SCONST) {
    word.text = string_text(run->lexer);
    word.quoted = true;
  } else {
    word.text = token_text(run->lexer);
  }
  a->statement_words.push_back(std::move(word));
}

}  // namespace

ParserValue empty_value() {
  ParserValue value;
  value.text[0] = '\0';
  value.line = 0;
  return value;
}

ParserValue value_of(const char* text) {
  ParserValue value;
  size_t length = std::strlen(text);
  if (length > kWordMax) length = kWordMax;
  std::memcpy(value.text, text, length);
  value.text[length] = '\0';
  value.line = 0;
  return value;
}

int parser_next_token(Analysis* run, ParserValue* value) {
  int token = next_token(&run->lexer, &run->files);
  *value = value_of(token_text(run->lexer).c_str());
  value->line = token_line(run->lexer);
  run->actions.lookahead = token;
  run->actions.tokens_read++;
  note_statement_word(run, token);
  return token;
}

void parser_error(Analysis* run, const char* /*message*/) {
  report_syntax_error(&run->errors, *run->settings, run->lexer, run->files,
                      run->actions.lookahead);
}

// ---- lines and terminators ----

void act_line_done(Analysis* run) {
  if (end_of_file_taken(run->files)) pop_file(run);
}

void act_after_syntax_error(Analysis* run) { reset_keywords(&run->lexer); }

void act_empty_command(Analysis* run) { reset_keywords(&run->lexer); }

void act_section_header(Analysis* run) {
  enter_command_section(&run->lexer);
  reset_keywords(&run->lexer);
  pop_file(run);
}

void act_line_end(Analysis* run) {
  end_statement(run);
  mark_command_start(&run->lexer);
}

void act_end_of_file(Analysis* run) {
  note_end_of_file_taken(&run->files);
  mark_command_start(&run->lexer);
  end_statement(run);
}

void act_sub_state(Analysis* run, int16_t table) { set_sub_state(&run->lexer, table); }

void act_reset_keywords(Analysis* run) { reset_keywords(&run->lexer); }

// ---- commands that continue in another file ----

void act_run(Analysis* run, const ParserValue& run_name, const ParserValue& in_part) {
  set_statement_context(run);
  if (given(in_part)) {
    std::string file = in_part.text;
    open_target(run, text_of(run_name), &file, run_name.line);
    child(run, text_of(run_name), file, TK_RUN, replaced_extension(run->files), run_name.line);
    return;
  }
  std::string file = run_name.text;
  open_target(run, std::nullopt, &file, run_name.line);
  if (names_file(run_name.text)) {
    child(run, std::nullopt, file, TK_RUN, replaced_extension(run->files), run_name.line);
  } else {
    // A procedure of the calling file: the node names the procedure as written.
    child(run, text_of(run_name), run->actions.caller_name, TK_RUN, std::string(), run_name.line);
  }
}

void act_input(Analysis* run, const ParserValue& name) {
  set_statement_context(run);
  std::string file = name.text;
  open_target(run, std::nullopt, &file, name.line);
  child(run, std::nullopt, file, TK_INPUT, replaced_extension(run->files), name.line);
}

void act_quit(Analysis* run, const ParserValue& quit_to) {
  set_statement_context(run);
  if (!given(quit_to)) {
    sibling(run, std::nullopt, std::nullopt, kKindQuitAlone, std::nullopt, 0);
    return;
  }
  std::string file = quit_to.text;
  open_target(run, std::nullopt, &file, quit_to.line);
  child(run, std::nullopt, file, TK_QUIT, replaced_extension(run->files), quit_to.line);
}

// ---- commands that name an object ----

void act_reference(Analysis* run, int16_t kind, const ParserValue& name) {
  set_statement_context(run);
  sibling(run, std::nullopt, text_of(name), kind, role_of(kind), name.line);
}

void act_flow_end(Analysis* run, int16_t kind) {
  set_statement_context(run);
  sibling(run, std::nullopt, std::nullopt, kind, std::nullopt, 0);
}

ParserValue act_choose_listing(Analysis* run, const ParserValue& list) {
  add_object(run, ReferenceRole::kObjectList, TK_CHOOSE, list);
  run->actions.menu_name.clear();
  run->actions.menu_line = 0;
  return empty_value();
}

ParserValue act_choose_menu(Analysis* run, const ParserValue& menu, const ParserValue& in_part) {
  run->actions.menu_name = menu.text;
  run->actions.menu_line = menu.line;
  if (given(in_part)) return value_of(in_part.text);
  return value_of(top_display_name(run->files).c_str());
}

void act_choose(Analysis* run, const ParserValue& source) {
  set_statement_context(run);
  const std::string& menu = run->actions.menu_name;
  const bool menu_file = names_file(menu.c_str());
  OptText file = menu_file ? std::nullopt : text_of(source);
  std::optional<ReferenceRole> role;  // a list names nothing here (act_choose_listing did)
  if (!menu.empty()) role = menu_file ? ReferenceRole::kFileRead : ReferenceRole::kMenu;
  sibling(run, menu, file, TK_CHOOSE, role, run->actions.menu_line);
}

void act_display(Analysis* run, const ParserValue& name, const ParserValue& in_part) {
  set_statement_context(run);
  if (given(in_part))
    sibling(run, text_of(name), text_of(in_part), TK_DISPLAY, ReferenceRole::kScreen, name.line);
  else if (!names_file(name.text))
    sibling(run, text_of(name), run->actions.caller_name, TK_DISPLAY, ReferenceRole::kScreen,
            name.line);
  else
    sibling(run, std::nullopt, text_of(name), TK_DISPLAY, ReferenceRole::kFileRead, name.line);
}

ParserValue act_rename_files(Analysis* run, const ParserValue& old_name,
                             const ParserValue& new_name) {
  run->actions.rename_old = old_name.text;
  run->actions.rename_new = new_name.text;
  run->actions.rename_old_line = old_name.line;
  run->actions.rename_new_line = new_name.line;
  return value_of(old_name.text);
}

void act_rename(Analysis* run, const ParserValue& what) {
  reset_keywords(&run->lexer);
  if (!given(what)) return;
  set_statement_context(run);
  sibling(run, std::nullopt, run->actions.rename_old, TK_RENAME, ReferenceRole::kFileRead,
          run->actions.rename_old_line);
  sibling(run, std::nullopt, run->actions.rename_new, TK_RENAME, ReferenceRole::kFileWritten,
          run->actions.rename_new_line, false);
}

void act_copy(Analysis* run, const ParserValue& from, const ParserValue& to) {
  set_statement_context(run);
  sibling(run, std::nullopt, text_of(from), TK_COPY, ReferenceRole::kFileRead, from.line);
  sibling(run, std::nullopt, text_of(to), TK_COPY, ReferenceRole::kFileWritten, to.line, false);
}

void act_enter(Analysis* run, const ParserValue& form, const ParserValue& source) {
  add_object(run, ReferenceRole::kForm, TK_ENTER, form);
  reset_keywords(&run->lexer);
  if (!given(source)) return;
  set_statement_context(run);
  sibling(run, std::nullopt, text_of(source), TK_ENTER, ReferenceRole::kFileRead, source.line);
}

void act_enter_variables(Analysis* run, const ParserValue& form) {
  if (given(form)) add_object(run, ReferenceRole::kForm, TK_ENTER, form);
  reset_keywords(&run->lexer);
}

void act_load(Analysis* run, const ParserValue& table) {
  add_object(run, ReferenceRole::kTable, TK_LOAD, table);
}

void act_load_from(Analysis* run, const ParserValue& file) {
  reset_keywords(&run->lexer);
  run->actions.load_file = file.text;
  if (run->actions.load_file.empty()) return;
  set_statement_context(run);
  sibling(run, std::nullopt, run->actions.load_file, TK_LOAD, ReferenceRole::kFileRead, file.line);
}

void act_output(Analysis* run, const ParserValue& target, const ParserValue& with) {
  set_statement_context(run);
  if (given(target))
    sibling(run, std::nullopt, text_of(target), TK_OUTPUT, ReferenceRole::kFileWritten,
            target.line);
  if (given(with))
    sibling(run, std::nullopt, text_of(with), TK_OUTPUT, ReferenceRole::kFileWritten, with.line);
}

void act_define(Analysis* run, const ParserValue& name) {
  reset_keywords(&run->lexer);
  if (!given(name)) return;
  set_statement_context(run);
  run->actions.node_line = define_line(run->lexer);
  sibling(run, std::nullopt, text_of(name), TK_DEFINE, ReferenceRole::kOther, name.line);
}

// ---- commands outside the grammar ----

void act_other_command(Analysis* run) {
  add_command_words_references(run);
  reset_keywords(&run->lexer);
  set_node_text(run);
}

void act_device_command(Analysis* run) {
  add_command_words_references(run);
  set_node_text(run);
}
