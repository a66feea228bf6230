// analysis/actions.h: the parser's semantic actions, one routine per rule of the command grammar.
// The grammar (grammar.y) calls exactly one routine in each action; the routines record the
// references of the commands in the call tree and the model's reference list, follow RUN, INPUT
// and QUIT TO targets through the command file stack, and steer the lexer's keyword tables. They
// work on the parts of one analysis (analysis/analysis_parts.h) through each part's own calls.
// Setting the statement context (most reference commands do it before they make nodes): the
// keyword state is reset, the node text becomes the indentation of the current depth followed by
// the statement text, the node line the current file's line counter, the calling file the
// current file's display name.
// Guarantees:
//   1. Every value is a text of at most 79 characters; an empty value means "not given".
//   2. A target is opened before its node is made, and the node keeps the calling statement's
//      text, line and file.
//   3. A command outside the grammar keeps at most kStatementWordsMax of its words for reading
//      its references; the call tree and the listings are the same whatever it holds.
#ifndef VESPRA_ANALYSIS_ACTIONS_H
#define VESPRA_ANALYSIS_ACTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/parser_value.h"
#include "analysis/references.h"

struct Analysis;

constexpr size_t kStatementWordsMax = 2500;  // words kept of one command

// What the parser's actions keep between actions.
struct ActionContext {
  std::string node_text;          // indentation and statement text of the current command
  int32_t node_line = 0;
  std::string caller_name;        // display name of the file holding the command
  std::string menu_name;
  int32_t menu_line = 0;          // the line menu_name begins on
  std::string rename_old;
  std::string rename_new;
  int32_t rename_old_line = 0, rename_new_line = 0;
  std::string load_file;
  int16_t found = 0;
  int lookahead = 0;              // the last token handed to the parser
  int64_t tokens_read = 0;
  std::vector<CommandWord> statement_words;  // the words of the command being read
  int32_t statement_line = 0;     // the line its first word is on
  bool statement_ended = false;   // the last token read was a terminator
};

// Runs the parser from where the input stands: 0 when the input ended and was accepted, 1 when
// it gave up (stack overflow, or an error with no recovery before the end of the input).
int parse(Analysis* run);
// The parser's lexer and error callback.
int parser_next_token(Analysis* run, ParserValue* value);
void parser_error(Analysis* run, const char* message);

// ---- lines and terminators ----
void act_line_done(Analysis* run);           // line: command
void act_after_syntax_error(Analysis* run);  // line: error terminator
void act_empty_command(Analysis* run);       // command: terminator
void act_section_header(Analysis* run);      // command: section_header
void act_line_end(Analysis* run);            // terminator: _CR or ";"
void act_end_of_file(Analysis* run);         // terminator: the end-of-file mark
void act_sub_state(Analysis* run, int16_t table);  // the markers
void act_reset_keywords(Analysis* run);

// ---- commands that continue in another file ----
void act_run(Analysis* run, const ParserValue& run_name, const ParserValue& in_part);
void act_input(Analysis* run, const ParserValue& name);
void act_quit(Analysis* run, const ParserValue& quit_to);

// ---- commands that name an object ----
// The names come with the lines their words begin on (ParserValue::line), which their
// references keep.
void act_reference(Analysis* run, int16_t kind, const ParserValue& name);  // ZIP, PLAYBACK, ...
void act_flow_end(Analysis* run, int16_t kind);                             // RETURN, EXIT
ParserValue act_choose_listing(Analysis* run, const ParserValue& list);  // CHOOSE ... FROM #...
ParserValue act_choose_menu(Analysis* run, const ParserValue& menu, const ParserValue& in_part);
void act_choose(Analysis* run, const ParserValue& source);
void act_display(Analysis* run, const ParserValue& name, const ParserValue& in_part);
ParserValue act_rename_files(Analysis* run, const ParserValue& old_name,
                             const ParserValue& new_name);
void act_rename(Analysis* run, const ParserValue& what);
void act_copy(Analysis* run, const ParserValue& from, const ParserValue& to);
void act_enter(Analysis* run, const ParserValue& form, const ParserValue& source);
void act_enter_variables(Analysis* run, const ParserValue& form);  // ENTER VARIABLE ... [USING form]
void act_load(Analysis* run, const ParserValue& table);  // LOAD table: records the table
void act_load_from(Analysis* run, const ParserValue& file);
void act_output(Analysis* run, const ParserValue& target, const ParserValue& with);
void act_define(Analysis* run, const ParserValue& name);

// ---- commands outside the grammar ----
void act_other_command(Analysis* run);   // WORD ... and VIEW ...
void act_device_command(Analysis* run);  // DEVICE ... and $SCREEN ...

#endif  // VESPRA_ANALYSIS_ACTIONS_H
