// dblib/query/where_tokens.cpp: cutting a WHERE clause into tokens and naming its keywords.
// A token is a quoted text (quotes included, doubled quotes inside), a lone "=", a lone ")", or a
// word. A word ends at a separator, a NUL, a ")", or an "=" that does not follow "<" or ">"; a
// "(" ends the word and belongs to it, except that "IN(" is the word IN followed by "(".
#include "dblib/query/where_tokens.h"

#include <cctype>
#include <cstring>

#include "dblib/base/value_chars.h"

namespace dblib {

WhereChars where_chars(const DbHandle* db) {
  WhereChars chars{' ', ',', '"'};
  if (db != nullptr) {
    chars.blank = static_cast<char>(db->settings.special_chars[0]);
    chars.delimiter = static_cast<char>(db->settings.special_chars[1]);
    chars.quote = static_cast<char>(db->settings.special_chars[4]);
  }
  return chars;
}

namespace {

using value_chars::upper;

bool is_separator(char c, const WhereChars& chars) {
  return c == chars.blank || c == chars.delimiter;
}

// Compares the token, read with blanks behind its end, with a keyword over n characters.
bool keyword_matches(const char* token, int length, const char* keyword, int n) {
  int keyword_length = static_cast<int>(std::strlen(keyword));
  for (int i = 0; i < n; ++i) {
    int t = i < length ? upper(token[i]) : ' ';
    // The NUL behind a short keyword matches no token character, so "ANDY" is not AND. The blank
    // in "OR " instead matches the blank read behind a two-letter token, which is compared over
    // three characters.
    int k = i < keyword_length ? keyword[i] : '\0';
    if (t != k) return false;
  }
  return true;
}

struct Keyword {
  const char* text;
  int code;
};
// No two keywords share their first three characters, the fewest that are compared, so the order
// of this table does not affect the result. A new keyword has to keep that true.
constexpr Keyword kKeywords[] = {
    {"AND", kTokAnd},           {"OR ", kTokOr},        {"NOT ", kTokNot},
    {"EXISTS", kTokExists},     {"FAILS", kTokFails},   {"CONTAINS", kTokContains},
    {"SOUNDS-LIKE", kTokSoundsLike}, {"IN ", kTokIn},   {"BETWEEN", kTokBetween},
    {"LIKE", kTokLike},         {"IS ", kTokIs}};

struct Comparison {
  const char* word;
  const char* symbol;
  int code;
};
constexpr Comparison kComparisons[] = {
    {"EQ", "= ", kTokEq}, {"NE", "<>", kTokNe}, {"GT", "> ", kTokGt},
    {"GE", ">=", kTokGe}, {"LT", "< ", kTokLt}, {"LE", "<=", kTokLe}};

}  // namespace

// A token that is not the end of the text takes at least one character, so a caller looping until
// length 0 comes to an end.
WhereToken next_where_token(const char** pos, int* remaining, const WhereChars& chars) {
  const char* p = *pos;
  int n = *remaining;
  while (n > 0 && *p != '\0' && is_separator(*p, chars)) {
    ++p;
    --n;
  }
  WhereToken token{p, 0};
  if (n <= 0 || *p == '\0') {
    *pos = p;
    *remaining = n > 0 ? n : 0;
    return token;
  }
  const char* start = p;
  if (*p == chars.quote) {
    ++p;
    --n;
    // An unclosed text runs to the end of the clause or a NUL and is returned without a closing
    // quote. A doubled quote is stepped over as a pair, so "a""b" is one token of six characters.
    while (n > 0 && *p != '\0') {
      if (*p == chars.quote) {
        if (n > 1 && p[1] == chars.quote) {
          p += 2;
          n -= 2;
          continue;
        }
        ++p;
        --n;
        break;
      }
      ++p;
      --n;
    }
  } else if (*p == '=' || *p == ')') {
    ++p;
    --n;
  } else {
    while (n > 0) {
      char c = *p;
      if (c == '\0' || is_separator(c, chars) || c == ')') break;
      // "A=5" gives the three tokens A, = and 5, while ">=" stays whole. "A<=5" without separators
      // is a single word, because only "=" can split there and here it follows "<".
      if (c == '=' && !(p > start && (p[-1] == '<' || p[-1] == '>'))) break;
      if (c == '(') {
        // Stopping before the parenthesis leaves it for the next call, which returns "(" as a
        // token of its own. A word such as "COUNT(" keeps it.
        if (p - start == 2 && upper(start[0]) == 'I' && upper(start[1]) == 'N') break;
        ++p;
        --n;
        break;
      }
      ++p;
      --n;
    }
  }
  token.length = static_cast<int>(p - start);
  *pos = p;
  *remaining = n;
  return token;
}

int classify_token(const char* token, int length) {
  if (length <= 0) return kTokWord;
  // Between 3 and 8 characters are compared, so keywords may be shortened to three letters: "CONT"
  // is CONTAINS, but "AN" is not AND. Whatever follows the eighth character is ignored, so
  // "SOUNDS-L" already settles SOUNDS-LIKE.
  int n = length < 3 ? 3 : length;
  if (n > 8) n = 8;
  const char first = static_cast<char>(upper(token[0]));
  for (const Keyword& k : kKeywords)
    if (k.text[0] == first && keyword_matches(token, length, k.text, n)) return k.code;
  if (length == 1 && token[0] == '(') return kTokOpen;
  if (length == 1 && token[0] == ')') return kTokClose;

  // White space can occur inside a token when the database uses another blank character; only the
  // part before it is taken as the operator.
  int cut = 0;
  while (cut < length && !std::isspace(static_cast<unsigned char>(token[cut]))) ++cut;
  int sign = 1;
  char follower = ' ';
  // A final A marks a column-to-column comparison: "GEA" is cut to GE and returns -11. The
  // follower keeps "A" as second character after a one-character cut, so ">A" does not match "> "
  // and stays a word.
  if (cut > 0 && upper(token[cut - 1]) == 'A') {
    --cut;
    sign = -1;
    follower = 'A';
  }
  if (cut == 1 && token[0] == '=' && sign == 1) return kTokEq;
  if (cut != 1 && cut != 2) return kTokWord;
  // A single character is padded with the follower, so "<" becomes "< " and matches the symbol of
  // LT rather than "<=" or "<>".
  char t[2] = {static_cast<char>(upper(token[0])),
               cut == 2 ? static_cast<char>(upper(token[1])) : follower};
  for (const Comparison& c : kComparisons) {
    if (t[0] == c.word[0] && t[1] == c.word[1]) return sign * c.code;
    if (t[0] == c.symbol[0] && t[1] == c.symbol[1]) return sign * c.code;
  }
  return kTokWord;
}

bool token_is_prefix(const char* token, int length, const char* word, int min_length) {
  int word_length = static_cast<int>(std::strlen(word));
  // The upper limit also keeps word[i] within the word, and the last test refuses an empty token
  // even when min_length is 0.
  if (length < min_length || length > word_length || length <= 0) return false;
  for (int i = 0; i < length; ++i)
    if (upper(token[i]) != upper(word[i])) return false;
  return true;
}

}  // namespace dblib
