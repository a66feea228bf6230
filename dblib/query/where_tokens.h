// dblib/query/where_tokens.h: the tokens of a WHERE clause and their keyword codes.
// next_where_token() cuts a clause into words, quoted texts, "=", and parentheses, using the
// database's own blank, delimiter and quote characters; classify_token() names the keywords.
// Guarantees: no routine reads past the given remaining length or a NUL; tokens point into the
// clause text, which is never changed.
#ifndef VESPRA_DBLIB_QUERY_WHERE_TOKENS_H
#define VESPRA_DBLIB_QUERY_WHERE_TOKENS_H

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
bool token_is_prefix(const char* token, int length, const char* word, int min_length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_TOKENS_H
