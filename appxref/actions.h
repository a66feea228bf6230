// appxref/actions.h: the parser's semantic actions, one helper per rule of the command grammar.
// The grammar (grammar.y) calls exactly one helper in each action; the helpers record the
// references of the commands in the call tree, follow RUN, INPUT and QUIT TO targets through the
// command file stack, and steer the lexer's keyword tables.
// Setting the statement context (most reference commands do it before they make nodes): the
// keyword state is reset, the node text becomes the indentation of the current depth followed by
// the statement text, the node line the current file's line counter, the calling file the
// current file's display name.
// Commands that name a database object the call tree does not hold (the form of an ENTER, the
// table of a LOAD, the #-list of a CHOOSE, and every command outside the grammar with its words)
// are kept in run->commands, on the line where the command began.
// Guarantees:
//   1. Every value is a text of at most 79 characters; an empty value means "not given".
//   2. A target is opened before its node is made, and the node keeps the calling statement's
//      text, line and file.
//   3. A command keeps at most kStatementWordsMax words; the call tree and the listings are the
//      same with or without the commands kept.
#ifndef VESPRA_APPXREF_ACTIONS_H
#define VESPRA_APPXREF_ACTIONS_H

#include <cstdint>

#include "appxref/run_state.h"

// The semantic value of every parser stack entry.
struct ParserValue {
  char text[kWordMax + 1];
};

ParserValue empty_value();
ParserValue value_of(const char* text);

// Runs the parser from where the input stands: 0 when the input ended and was accepted, 1 when
// it gave up (stack overflow, or an error with no recovery before the end of the input).
int parse(AppxrefRun* run);
// The parser's lexer and error callback.
int parser_next_token(AppxrefRun* run, ParserValue* value);
void parser_error(AppxrefRun* run, const char* message);

// ---- lines and terminators ----
void act_line_done(AppxrefRun* run);           // line: command
void act_after_syntax_error(AppxrefRun* run);  // line: error terminator
void act_empty_command(AppxrefRun* run);       // command: terminator
void act_section_header(AppxrefRun* run);      // command: section_header
void act_line_end(AppxrefRun* run);            // terminator: _CR or ";"
void act_end_of_file(AppxrefRun* run);         // terminator: the end-of-file mark
void act_sub_state(AppxrefRun* run, int16_t table);  // the markers
void act_reset_keywords(AppxrefRun* run);

// ---- commands that continue in another file ----
void act_run(AppxrefRun* run, const char* run_name, const char* in_part);
void act_input(AppxrefRun* run, const char* name);
void act_quit(AppxrefRun* run, const char* quit_to);

// ---- commands that name an object ----
void act_reference(AppxrefRun* run, int16_t kind, const char* name);  // ZIP, PLAYBACK, RECORD, ...
void act_flow_end(AppxrefRun* run, int16_t kind);                      // RETURN, EXIT
ParserValue act_choose_listing(AppxrefRun* run, const char* list);  // CHOOSE ... FROM #...
ParserValue act_choose_menu(AppxrefRun* run, const char* menu, const char* in_part);
void act_choose(AppxrefRun* run, const char* source);
void act_display(AppxrefRun* run, const char* name, const char* in_part);
ParserValue act_rename_files(AppxrefRun* run, const char* old_name, const char* new_name);
void act_rename(AppxrefRun* run, const char* what);
void act_copy(AppxrefRun* run, const char* from, const char* to);
void act_enter(AppxrefRun* run, const char* form, const char* source);
void act_enter_variables(AppxrefRun* run, const char* form);  // ENTER VARIABLE ... [USING form]
void act_load(AppxrefRun* run, const char* table);            // LOAD table: records the table
void act_load_from(AppxrefRun* run, const char* file);
void act_output(AppxrefRun* run, const char* target, const char* with);
void act_define(AppxrefRun* run, const char* name);

// ---- commands outside the grammar ----
void act_other_command(AppxrefRun* run);   // WORD ... and VIEW ...
void act_device_command(AppxrefRun* run);  // DEVICE ... and $SCREEN ...

#endif  // VESPRA_APPXREF_ACTIONS_H
