/* analysis/grammar.y: the grammar of the command language, as the analysis reads it.
   Commands that are not modelled are taken as a word followed by any words, so they never cause
   errors. Every action is one call into actions.h; the semantic value of every entry is a text
   of at most 79 characters with the line its word begins on (ParserValue). The stacks hold at most 250 entries.
   The %token lines are the one place where the token numbers are written: Bison gives them to
   the lexer, the actions and the listings as TK_RUN, TK_INPUT, ... (analysis/tokens.h). A call
   tree node's kind is its command's token, and the cross-reference sorts by it. */

%code requires {
#include "analysis/parser_value.h"
struct Analysis;
}

%code {
#include "analysis/actions.h"
#include "analysis/keywords.h"
#define YYINITDEPTH 251
#define YYMAXDEPTH 251
static int analysis_yylex(ParserValue* value, Analysis* run) {
  return parser_next_token(run, value);
}
static void analysis_yyerror(Analysis* run, const char* message) { parser_error(run, message); }
}

%define api.pure full
%define api.prefix {analysis_yy}
%define api.token.prefix {TK_}
%define api.value.type {ParserValue}
%parse-param {Analysis* run}
%lex-param {Analysis* run}

/* $SCREEN followed by a terminator is either a section header or an unmodelled command with no
   words ($SCREEN word_list); the shift makes it a section header, on each of the three
   terminators. */
%expect 3

%token RUN 257 INPUT 258 CALL 259 ZIP 260 CHOOSE 261 DISPLAY 262 PLAYBACK 263 IN 264 FROM 265
%token USING 266 KEYBOARD 267 TERMINAL 268 ROLLOUT 269 CSHELL 270 HASH_DATABASE 271
%token HASH_TABLES 272 HASH_VIEWS 273 HASH_FORMS 274 HASH_REPORTS 275 HASH_COLUMNS 276 AT 277
%token DOLLAR_COMMAND 278 DOLLAR_MENU 279 DOLLAR_SCREEN 280 RETURN 281 EXIT 282 QUIT 283
%token RENAME 285 COLUMN 286 FORM 287 REPORT 288 RULE 289 TABLE 290 VIEW 291 OWNER 292 MPW 293
%token RPW 294 ERASE 295 COPY 296 RELOAD 297 RESTORE 298 TYPE 299 ENTER 300 ROWS 301 LOAD 302
%token END 303 RECORD 304 OPEN 305 OFF 306 WITH 307 AS 308 VARIABLE 309 OUTPUT 310 DEVICE 311
%token BOTH 312 DEFINE 313 FOR 316 WORD 321 SCONST 322 CR 323 TO 324 EOFMARK 4

%%

program : %empty
        | program line
        ;
line : command                { act_line_done(run); }
     | error terminator       { act_after_syntax_error(run); }
     ;
command : run_cmd | input_cmd | zip_cmd | choose_cmd | display_cmd | playback_cmd | record_cmd
        | quit_cmd | return_cmd | exit_cmd | rename_cmd | copy_cmd | erase_cmd | reload_cmd
        | restore_cmd | type_cmd | enter_cmd | load_cmd | open_cmd | output_cmd | call_cmd
        | define_cmd
        | view_cmd terminator
        | other_cmd terminator
        | terminator          { act_empty_command(run); }
        | section_header      { act_section_header(run); }
        ;
terminator : CR               { act_line_end(run); }
           | ';'              { act_line_end(run); }
           | EOFMARK          { act_end_of_file(run); }
           ;
section_header : DOLLAR_COMMAND terminator
               | DOLLAR_MENU terminator
               | DOLLAR_SCREEN terminator
               ;

/* ---- words ---- */
any_word : SCONST | WORD | IN | FROM | USING | KEYBOARD | TERMINAL | ROLLOUT | CSHELL
         | HASH_DATABASE | HASH_TABLES | HASH_VIEWS | HASH_FORMS | HASH_REPORTS | HASH_COLUMNS | AT
         | DOLLAR_COMMAND | DOLLAR_MENU | DOLLAR_SCREEN | DEVICE | RENAME | COLUMN | FORM | REPORT
         | RULE | TABLE | VIEW | OWNER | MPW | RPW | TO | ERASE | COPY | RELOAD | RESTORE | TYPE
         | ENTER | ROWS | LOAD | RECORD | OPEN | OFF | WITH | VARIABLE
         | '=' | '+' | '/' | '*' | '-' | '(' | ')' | '<' | '>'
         ;
word_list : %empty | word_list any_word ;
using_part : %empty | USING using_words ;
using_words : any_word | using_words any_word ;
name : WORD ;
run_name : WORD ;
display_name : WORD ;
menu_name : WORD ;
choose_var : WORD ;
db_name : WORD ;
in_part : %empty              { $$ = empty_value(); }
        | IN name             { $$ = $2; }
        ;
at_part : %empty | AT at_words ;
at_words : WORD | at_words WORD ;

/* ---- RUN, INPUT, QUIT: commands that continue in another file ---- */
run_cmd : RUN run_name in_part using_part terminator     { act_run(run, $2, $3); } ;
input_cmd : INPUT name terminator                        { act_input(run, $2); }
          | INPUT KEYBOARD terminator                    { act_reset_keywords(run); }
          | INPUT TERMINAL terminator                    { act_reset_keywords(run); }
          ;
quit_cmd : QUIT quit_to terminator                       { act_quit(run, $2); } ;
quit_to : %empty                                         { $$ = empty_value(); }
        | TO name using_part                             { $$ = $2; }
        ;

/* ---- ZIP, CHOOSE, DISPLAY, PLAYBACK, RECORD, OPEN ---- */
zip_cmd : ZIP rollout_opt cshell_opt name word_list terminator
                                                { act_reference(run, TK_ZIP, $4); } ;
rollout_opt : %empty | ROLLOUT ;
cshell_opt : %empty | CSHELL ;
choose_cmd : CHOOSE choose_var FROM choose_source at_part terminator
                                                { act_choose(run, $4); } ;
choose_source : HASH_DATABASE                   { $$ = act_choose_listing(run, $1); }
              | HASH_TABLES                     { $$ = act_choose_listing(run, $1); }
              | HASH_VIEWS                      { $$ = act_choose_listing(run, $1); }
              | HASH_FORMS                      { $$ = act_choose_listing(run, $1); }
              | HASH_REPORTS                    { $$ = act_choose_listing(run, $1); }
              | HASH_COLUMNS IN WORD            { $$ = act_choose_listing(run, $1); }
              | menu_name in_part               { $$ = act_choose_menu(run, $1, $2); }
              ;
display_cmd : DISPLAY display_name in_part at_part terminator
                                                { act_display(run, $2, $3); } ;
playback_cmd : PLAYBACK name terminator         { act_reference(run, TK_PLAYBACK, $2); } ;
/* The word after RECORD is read before either marker is reduced, so it is looked up in the
   generic table: OFF arrives as a WORD and RECORD OFF is RECORD with the name OFF. */
record_cmd : RECORD record_mark name terminator { act_reference(run, TK_RECORD, $3); }
           | RECORD record_off_mark OFF terminator
           ;
record_mark : %empty                            { act_sub_state(run, TK_RECORD); } ;
record_off_mark : %empty                        { act_sub_state(run, TK_RECORD); } ;
open_cmd : OPEN open_mark name open_options terminator
                                                { act_reference(run, TK_OPEN, $3); } ;
open_mark : %empty                              { act_sub_state(run, TK_OPEN); } ;
open_options : %empty | WORD | WORD '/' WORD ;

/* ---- RETURN, EXIT ---- */
return_cmd : RETURN return_mark word_list terminator   { act_flow_end(run, TK_RETURN); } ;
return_mark : %empty                                   { act_sub_state(run, TK_RETURN); } ;
exit_cmd : EXIT exit_mark word_list terminator         { act_flow_end(run, TK_EXIT); } ;
exit_mark : %empty                                     { act_sub_state(run, TK_EXIT); } ;

/* ---- RENAME, COPY, ERASE, RELOAD, RESTORE, TYPE ---- */
rename_cmd : RENAME rename_mark rename_what terminator { act_rename(run, $3); } ;
rename_mark : %empty                                   { act_sub_state(run, TK_RENAME); } ;
rename_what : COLUMN WORD TO WORD in_part2             { $$ = empty_value(); }
            | WORD TO WORD in_part2                    { $$ = empty_value(); }
            | FORM WORD TO WORD                        { $$ = empty_value(); }
            | REPORT WORD TO WORD                      { $$ = empty_value(); }
            | TABLE WORD TO WORD                       { $$ = empty_value(); }
            | VIEW WORD TO WORD                        { $$ = empty_value(); }
            | OWNER WORD TO WORD                       { $$ = empty_value(); }
            | MPW TO WORD in_part2                     { $$ = empty_value(); }
            | RPW TO WORD in_part2                     { $$ = empty_value(); }
            | WORD WORD                 { $$ = act_rename_files(run, $1, $2); }
            ;
in_part2 : %empty | IN WORD ;
copy_cmd : COPY copy_mark name name terminator         { act_copy(run, $3, $4); } ;
copy_mark : %empty                                     { act_sub_state(run, TK_COPY); } ;
erase_cmd : ERASE erase_mark name terminator           { act_reference(run, TK_ERASE, $3); } ;
erase_mark : %empty                                    { act_sub_state(run, TK_ERASE); } ;
reload_cmd : RELOAD reload_mark db_name terminator     { act_reference(run, TK_RELOAD, $3); } ;
reload_mark : %empty                                   { act_sub_state(run, TK_RELOAD); } ;
restore_cmd : RESTORE restore_mark name terminator     { act_reference(run, TK_RESTORE, $3); } ;
restore_mark : %empty                                  { act_sub_state(run, TK_RESTORE); } ;
type_cmd : TYPE type_mark name terminator              { act_reference(run, TK_TYPE, $3); } ;
type_mark : %empty                                     { act_sub_state(run, TK_TYPE); } ;

/* ---- ENTER ---- */
enter_cmd : ENTER VARIABLE variable_list using_form return_part terminator
                                                { act_enter_variables(run, $4); }
          | ENTER using_opt WORD enter_source terminator
                                                { act_enter(run, $3, $4); }
          ;
variable_list : %empty | variable_list WORD ;
using_form : %empty                             { $$ = empty_value(); }
           | USING WORD                         { $$ = $2; }
           ;
return_part : %empty | RETURN return_words ;
return_words : %empty | return_words return_word ;
return_word : WORD | ENTER ;
using_opt : %empty | USING ;
enter_source : at_part                          { $$ = empty_value(); }
             | FOR WORD ROWS at_part            { $$ = empty_value(); }
             | FROM name                        { $$ = $2; }
             ;

/* ---- LOAD, DEFINE ---- */
/* The table is recorded at the head, on the line where the LOAD began. */
load_cmd : load_head load_body load_end terminator               { act_reset_keywords(run); }
         | load_head WITH WORD with_using expr_words terminator  { act_reset_keywords(run); }
         | load_head USING load_body load_end terminator         { act_reset_keywords(run); }
         | load_head FROM WORD expr_words using_expr terminator  { act_load_from(run, $3); }
         ;
load_head : LOAD WORD                           { act_load(run, $2); } ;
with_using : %empty | USING ;
load_end : END                                  { act_reset_keywords(run); } ;
define_end : END                                { act_reset_keywords(run); } ;
load_body : %empty | load_body body_item ;
body_item : WORD | SCONST | terminator | '+' | '-' | '/' | '*' | '=' | '<' | '>' | '%' | '&'
          | '(' | ')'
          ;
using_expr : %empty | USING expr_words ;
expr_words : %empty | expr_words expr_item ;
expr_item : WORD | SCONST | '+' | '-' | '/' | '*' | '=' | '<' | '>' | '%' | '&' ;
define_cmd : DEFINE name load_body define_end terminator        { act_define(run, $2); } ;

/* ---- OUTPUT, CALL ---- */
output_cmd : OUTPUT output_target output_with terminator  { act_output(run, $2, $3); } ;
output_target : DEVICE                          { $$ = empty_value(); }
              | DOLLAR_SCREEN                   { $$ = empty_value(); }
              | name
              ;
output_with : %empty                            { $$ = empty_value(); }
            | WITH DOLLAR_SCREEN                { $$ = empty_value(); }
            | WITH DEVICE                       { $$ = empty_value(); }
            | WITH BOTH                         { $$ = empty_value(); }
            | WITH name                         { $$ = $2; }
            ;
call_cmd : CALL name using_part terminator      { act_reference(run, TK_CALL, $2); } ;

/* ---- commands outside the grammar ---- */
other_cmd : WORD other_mark word_list           { act_other_command(run); }
          | DEVICE word_list                    { act_device_command(run); }
          | DOLLAR_SCREEN word_list             { act_device_command(run); }
          ;
other_mark : %empty                             { act_sub_state(run, kGenericTable); } ;
view_cmd : VIEW view_mark word_list             { act_other_command(run); } ;
view_mark : %empty                              { act_sub_state(run, kGenericTable); } ;

%%

int parse(Analysis* run) { return analysis_yyparse(run) == 0 ? 0 : 1; }
