// appxref/keywords.h: the keyword tables of the command language and the device names.
// Each command has a small table of its own, chosen by the lexer's keyword state; a word is a
// keyword of a table when it is, compared without regard to case, a prefix of an entry's name at
// least as long as the entry's minimum (RU is not RUN, RUN and run are, RUNX is not; DISP is
// DISPLAY). Tables are searched in their listed order and the first match wins.
// Guarantees:
//   1. Every table but the main one ends with _CR, and every table holds the three section
//      headers, so a line end and a header are keywords wherever they are read.
//   2. The main table is also the table of command names of the cross-reference.
#ifndef VESPRA_APPXREF_KEYWORDS_H
#define VESPRA_APPXREF_KEYWORDS_H

#include <cstdint>
#include <string_view>

struct KeywordEntry {
  const char* name;  // upper case
  int16_t token;
  int16_t min_length;
};

struct KeywordTable {
  const KeywordEntry* entries;
  int count;
};

// The table a selector names: a command's token, 279 (and the other generic selectors) for the
// generic table, anything else for the main table.
KeywordTable keyword_table(int selector);
KeywordTable main_keyword_table();

bool match_keyword(std::string_view word, std::string_view name, int min_length);
// The token of the first entry of the table that the word matches, or 0.
int16_t find_keyword(const KeywordTable& table, std::string_view word);
// True when the word matches one of the nine device names.
bool is_device_name(std::string_view word);
// The first three letters of the main table's first entry with this token; "RUN" when none.
std::string_view command_word_for_kind(int16_t kind);

#endif  // VESPRA_APPXREF_KEYWORDS_H
