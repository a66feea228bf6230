// analysis/lexer.h: the lexer, which turns the text of the command file on top of the file stack
// into tokens for the parser and keeps the current statement's text and line for the listings.
// read_char reads one character and keeps the physical line, the statement text and the line
// counter; scan_word groups characters into words (comments *( ... ), string constants, single
// characters, line ends); next_token classifies a word by the keyword table of the command being
// read (chosen from the command word's first three letters), or as a device, a string or a word.
// Tokens (analysis/tokens.h): 0 end of input, TK_EOFMARK (4) end of a file, a character's code for
// ; ( ) = + - / > <, the keywords' tokens, TK_DEVICE, TK_WORD, TK_SCONST, TK_CR (a line end, _CR).
// The lexer's state is LexerState; what it keeps for each open file is the frame's FrameReading
// (analysis/file_stack.h). Other modules change the state only through the calls at the end of
// this header.
// Guarantees:
//   1. Every call makes progress or reports the end: at the end of a file the character 4 is read
//      again and again, the END implied at the end of a LOAD or DEFINE is given once per file
//      (after the word that the end of the file ended, and followed by the end-of-file mark),
//      and the start file's end (depth 1) is the end of input.
//   2. Words are cut at 79 characters, physical lines at 511, statements at 4,999; the rest of
//      an over-long word is read and dropped.
//   3. Only the start file's first word is checked against FirstTokenRule; a violation throws
//      FirstWordRefused.
//   4. A file longer than the read budget ends there.
#ifndef VESPRA_ANALYSIS_LEXER_H
#define VESPRA_ANALYSIS_LEXER_H

#include <cstdint>
#include <string>

#include "analysis/tokens.h"

struct FileStack;

constexpr size_t kLineTextMax = 511;    // a physical line as read so far
constexpr size_t kStatementMax = 4999;  // a statement, and an error text
constexpr size_t kStringTextMax = 79;   // characters kept of a string constant

constexpr int16_t kSectionCommand = TK_DOLLAR_COMMAND;  // inside a $COMMAND block
constexpr int16_t kSectionMenu = TK_DOLLAR_MENU;        // inside a $MENU, $FUNCTION or $SCREEN block

// Characters of command text an analysis may read; past them further targets are refused, and
// a single file longer than that ends there. Every call is followed, so files that run each other
// many times over nine levels would take the number of calls to the ninth power, and a device
// named as a command file would never end; no real application comes near this.
constexpr int64_t kDefaultReadBudget = int64_t{1} << 30;

// Scan results besides a word's length.
enum : int {
  kScanEndOfInput = 0,
  kScanSingle = 1,       // a one-character word or a parenthesis
  kScanLineEnd = 3,      // "_CR", or the implied "END"
  kScanString = 6,       // "\"SCONST\"" (the string's own characters are in string_text)
};

enum class FirstTokenRule { kNone, kDollarRequired, kDollarForbidden };

// Thrown by next_token when the start file's first word breaks its rule.
struct FirstWordRefused {
  FirstTokenRule rule;
};

// What the lexer keeps for each open command file.
struct FrameReading {
  int32_t line_counter = 0;       // physical lines read
  int64_t chars_read = 0;         // characters read from this file
  bool line_counted = false;      // this line was already counted at a ";"
  bool implied_end_given = false; // the current LOAD or DEFINE had its END implied already
  bool eof_end_given = false;     // the END closing whatever took the end-of-file mark was given
};

struct LexerState {
  int16_t section_mode = 0;       // kSectionCommand, kSectionMenu, or 0 in a plain command file
  int16_t keyword_state = -1;     // the command whose keyword table is in use; -1 reset requested
  int16_t sub_state = 0;          // a table chosen by the parser inside a command
  bool at_command_start = false;
  int16_t command_token = 0;      // the command recognised from its first three letters
  int32_t define_line = 0;        // the line on which the last DEFINE began
  std::string pending_word;
  int32_t pending_line = 0;       // the line pending_word begins on
  bool pending_implied_end = false;  // pending_word is an END implied by the end of a file
  bool implied_end = false;       // the word scan_word gave last is such an END
  int pushback_char = 0;          // 0: none
  int32_t paren_depth = 0;
  bool in_string = false;
  int32_t quote_count = 0;
  int32_t plus_count = 0;
  std::string line_text;          // the physical line read so far
  std::string statement_text;     // the last completed statement
  int32_t current_line = 0;       // its line number
  int last_char = 0;
  bool continuation = false;      // a line ending in "+" is being continued
  FirstTokenRule first_token_rule = FirstTokenRule::kNone;
  std::string token_text;         // the last word looked up
  int32_t word_line = 0;          // the line the word scan_word gave last begins on
  int32_t token_line = 0;         // the line the last token's word begins on
  std::string string_text;        // the characters of the last string constant, quotes left out
  std::string previous_token;     // token_text when next_token was entered
  int64_t chars_read = 0;         // characters read from command files in this analysis
  int64_t read_budget = kDefaultReadBudget;
};

// The next character of the top file (8-bit), 4 at its end.
int read_char(LexerState* lexer, FileStack* files);
// Scans one word into *word; returns a scan result (above) or the word's length.
int scan_word(LexerState* lexer, FileStack* files, std::string* word);
// The next token; token_text() holds the text of the last word looked up.
int next_token(LexerState* lexer, FileStack* files);
// The token of a word in the keyword table that the lexer state selects, or 0. Turns a requested
// reset of the keyword state (-1) into 0.
int lookup_keyword(LexerState* lexer, const std::string& word);

// ---- what the parser's actions and the file stack read and set ----

inline const std::string& token_text(const LexerState& lexer) { return lexer.token_text; }
// The line of the file being read on which the last token's word begins (a word ended by its
// line's end has counted that line already, so the line counter does not tell).
inline int32_t token_line(const LexerState& lexer) { return lexer.token_line; }
// The text of the last string constant: its characters as the lexer read them, without the
// quotes that open and close it (and without the character it drops after a doubled quote), cut
// at kStringTextMax. The token's text stays "\"SCONST\"", as the listings show it.
inline const std::string& string_text(const LexerState& lexer) { return lexer.string_text; }
inline const std::string& statement_text(const LexerState& lexer) { return lexer.statement_text; }
inline int32_t current_line(const LexerState& lexer) { return lexer.current_line; }
inline int32_t define_line(const LexerState& lexer) { return lexer.define_line; }
inline int16_t sub_state(const LexerState& lexer) { return lexer.sub_state; }
inline bool in_load_or_define(const LexerState& lexer) {
  return lexer.keyword_state == TK_LOAD || lexer.keyword_state == TK_DEFINE;
}
inline int64_t chars_read(const LexerState& lexer) { return lexer.chars_read; }
inline bool read_budget_spent(const LexerState& lexer) {
  return lexer.chars_read > lexer.read_budget;
}

// The end of a command: the next word is looked up in the main table.
inline void reset_keywords(LexerState* lexer) { lexer->keyword_state = -1; }
// After a terminator: the next word may be a command word.
inline void mark_command_start(LexerState* lexer) { lexer->at_command_start = true; }
// A marker of the grammar chooses the keyword table for the rest of its command.
inline void set_sub_state(LexerState* lexer, int16_t table) { lexer->sub_state = table; }
// A section header was read: the procedure's commands follow.
inline void enter_command_section(LexerState* lexer) { lexer->section_mode = kSectionCommand; }
// A file is opened: a procedure file is read as $COMMAND blocks, a plain one as commands.
inline void start_file_section(LexerState* lexer, bool procedure_file) {
  lexer->section_mode = procedure_file ? kSectionCommand : 0;
}
// Only the start file's first word is checked.
inline void set_first_token_rule(LexerState* lexer, FirstTokenRule rule) {
  lexer->first_token_rule = rule;
}
// The kind a failed target is reported under: the command recognised from the last command word
// (which this takes, so it counts once), else the sub-state the parser chose.
inline int16_t take_failed_target_kind(LexerState* lexer) {
  int16_t kind = lexer->command_token;
  if (kind != 0) lexer->command_token = 0;
  else kind = lexer->sub_state;
  return kind;
}

#endif  // VESPRA_ANALYSIS_LEXER_H
