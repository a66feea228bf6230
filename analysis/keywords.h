// analysis/keywords.h: the keyword tables of the command language and the device names.
// Each command has a small table of its own, chosen by the lexer's keyword state; a word is a
// keyword of a table when it is, compared without regard to case, a prefix of an entry's name at
// least as long as the entry's minimum (RU is not RUN, RUN and run are, RUNX is not; DISP is
// DISPLAY). Tables are searched in their listed order and the first match wins. The entries
// carry the token names of the grammar (analysis/tokens.h), never numbers of their own.
// The main table is also the table of command names: the cross-reference names a node's command
// by it, and a tool that marks the command words of a command file (is_command_word) asks it.
// Guarantees:
//   1. Every table but the main one ends with _CR, and every table holds the three section
//      headers, so a line end and a header are keywords wherever they are read.
//   2. The main table has 68 entries; TERMINAL stands in it twice, and the first (TK_TERMINAL)
//      is the one found.
#ifndef VESPRA_ANALYSIS_KEYWORDS_H
#define VESPRA_ANALYSIS_KEYWORDS_H

#include <cstdint>
#include <string_view>

#include "analysis/tokens.h"

// The table of unmodelled commands (and of $MENU, $FUNCTION and $SCREEN blocks): section headers
// and the line end only. The $MENU header's token selects it.
constexpr int16_t kGenericTable = TK_DOLLAR_MENU;

struct KeywordEntry {
  const char* name;  // upper case
  int16_t token;
  int16_t min_length;
};

struct KeywordTable {
  const KeywordEntry* entries;
  int count;
};

// The table a selector names: a command's token, kGenericTable (and the other generic selectors:
// RETURN, EXIT, ERASE, COPY, RELOAD, RESTORE, TYPE) for the generic table, anything else (0
// among them) for the main table.
KeywordTable keyword_table(int selector);
KeywordTable main_keyword_table();

bool match_keyword(std::string_view word, std::string_view name, int min_length);
// The token of the first entry of the table that the word matches, or 0.
int16_t find_keyword(const KeywordTable& table, std::string_view word);
// True when the word matches one of the nine device names.
bool is_device_name(std::string_view word);

// The command a command word names by its first three letters (LOA, CHO, DIS, CAL, INP, RUN,
// ZIP, QUI, OUT, PLA, ENT, DEF, in any case), which chooses its keyword table; 0 for any other.
int16_t command_of_prefix(std::string_view word);

// The token the main table gives a word, or 0.
int16_t main_table_token(std::string_view word);
// True for the tokens that begin a command of the grammar (RUN, INPUT, CALL, ZIP, CHOOSE,
// DISPLAY, PLAYBACK, RECORD, QUIT, RETURN, EXIT, RENAME, COPY, ERASE, RELOAD, RESTORE, TYPE,
// ENTER, LOAD, OPEN, OUTPUT, DEFINE, VIEW).
bool is_command_token(int token);
// True when the main table takes the word for the keyword of such a command: the word a listing
// of a command file may mark as a command word.
bool is_command_word(std::string_view word);

// The name of the main table's first entry with this token ("COPY"); "" when none.
std::string_view command_name(int16_t token);
// The first three letters of the main table's first entry with this token; "RUN" when none (the
// command word column of the cross-reference).
std::string_view command_word_for_kind(int16_t kind);

#endif  // VESPRA_ANALYSIS_KEYWORDS_H
