// dblib/query/where_tokens.h: the tokens of a WHERE clause and their keyword codes.
// next_where_token() cuts a clause into words, quoted texts, "=", and parentheses, using the
// database's own blank, delimiter and quote characters; classify_token() names the keywords.
// Guarantees: no routine reads past the given remaining length or a NUL; tokens point into the
// clause text, which is never changed.
#ifndef VESPRA_DBLIB_QUERY_WHERE_TOKENS_H
#define VESPRA_DBLIB_QUERY_WHERE_TOKENS_H

#include <cctype>
#include <cstring>

#include "dblib/base/value_chars.h"
#include "dblib/dblib.h"

namespace dblib {

// Token codes; 0 is an ordinary word (a name or a value). The column-to-column comparisons
// EQA..LEA are the negatives of EQ..LE.
enum : int {
  kTokWord = 0, kTokOpen = 1, kTokClose = 2, kTokNot = 3, kTokAnd = 4, kTokOr = 5,
  kTokExists = 6, kTokFails = 7, kTokEq = 8, kTokNe = 9, kTokGt = 10, kTokGe = 11, kTokLt = 12,
  kTokLe = 13, kTokContains = 14, kTokSoundsLike = 15, kTokIn = 16, kTokBetween = 17,
  kTokLike = 18, kTokIs = 19
};

// The characters a clause is read with: separators (blank and delimiter) and the quote.
struct WhereChars {
  char blank;
  char delimiter;
  char quote;
};
// The database's characters (special characters 1, 2 and 5 of its settings); the defaults
// blank, ',' and '"' without a database.
WhereChars where_chars(const DbHandle* db);

// The unread rest of a clause.
struct WhereSource {
  const char* pos;
  int remaining;
  WhereChars chars;
};

struct WhereToken {
  const char* start;
  int length;            // 0 at the end of the text
};

// Skips separators at *pos and returns the next token, advancing *pos and *remaining past it.
WhereToken next_where_token(const char** pos, int* remaining, const WhereChars& chars);

// The keyword code of a token. The characters behind a token are read as blanks: a token ends
// at a separator, a parenthesis, "=" or the end of the text.
int classify_token(const char* token, int length);

// True when the token (length characters) is a case-blind prefix of word at least min_length
// characters long: "W" and "WH" count for "WHERE", "CUR" for "CURRENT" with min_length 3.
// (Inline: the word is a literal, whose length the compiler knows.)
inline bool token_is_prefix(const char* token, int length, const char* word, int min_length) {
  int word_length = static_cast<int>(std::strlen(word));
  if (length < min_length || length > word_length || length <= 0) return false;
  for (int i = 0; i < length; ++i)
    if (value_chars::upper(token[i]) != value_chars::upper(word[i])) return false;
  return true;
}

// std::isspace() of the character, as the clause's white space is read: a letter or digit is
// never white space in any locale, so those are answered without the call.
inline bool is_white_space(char c) {
  const unsigned u = static_cast<unsigned char>(c);
  if ((u | 0x20u) - 'a' < 26u || u - '0' < 10u) return false;
  return std::isspace(static_cast<int>(u)) != 0;
}

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_TOKENS_H
