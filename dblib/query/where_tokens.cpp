// dblib/query/where_tokens.cpp: cutting a WHERE clause into tokens and naming its keywords.
// A token is a quoted text (quotes included, doubled quotes inside), a lone "=", a lone ")", or a
// word. A word ends at a separator, a NUL, a ")", or an "=" that does not follow "<" or ">"; a
// "(" ends the word and belongs to it, except that "IN(" is the word IN followed by "(".
#include "dblib/query/where_tokens.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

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

struct Keyword {
  const char* text;
  int length;   // of text
  int code;
};

// Compares the token, read with blanks behind its end, with a keyword over n characters, the
// keyword read with NULs behind its end.
bool keyword_matches(const char* token, int length, const Keyword& keyword, int n) {
  for (int i = 0; i < n; ++i) {
    int t = i < length ? upper(token[i]) : ' ';
    int k = i < keyword.length ? keyword.text[i] : '\0';
    if (t != k) return false;
  }
  return true;
}

// In order of their first letters, so that a token is compared with those of its own letter.
constexpr Keyword kKeywords[] = {
    {"AND", 3, kTokAnd},      {"BETWEEN", 7, kTokBetween}, {"CONTAINS", 8, kTokContains},
    {"EXISTS", 6, kTokExists}, {"FAILS", 5, kTokFails},    {"IN ", 3, kTokIn},
    {"IS ", 3, kTokIs},       {"LIKE", 4, kTokLike},       {"NOT ", 4, kTokNot},
    {"OR ", 3, kTokOr},       {"SOUNDS-LIKE", 11, kTokSoundsLike}};
constexpr int kKeywordCount = static_cast<int>(sizeof kKeywords / sizeof kKeywords[0]);
constexpr bool keywords_hold() {
  for (int i = 0; i < kKeywordCount; ++i) {
    if (std::char_traits<char>::length(kKeywords[i].text) != static_cast<size_t>(kKeywords[i].length))
      return false;
    if (i > 0 && kKeywords[i - 1].text[0] > kKeywords[i].text[0]) return false;
  }
  return true;
}
static_assert(keywords_hold());

// For each letter A-Z, the first keyword whose first letter is not before it.
struct KeywordStarts {
  int8_t at[26];
};
constexpr KeywordStarts keyword_starts() {
  KeywordStarts starts{};
  for (int letter = 0; letter < 26; ++letter) {
    int i = 0;
    while (i < kKeywordCount && kKeywords[i].text[0] < 'A' + letter) ++i;
    starts.at[letter] = static_cast<int8_t>(i);
  }
  return starts;
}
constexpr KeywordStarts kKeywordStarts = keyword_starts();

// The first keyword whose first letter is `letter` (upper case), or one with another letter, or
// kKeywordCount, when none is: every keyword has a letter A-Z first.
int first_keyword(char letter) {
  const unsigned index = static_cast<unsigned char>(letter) - 'A';
  return index < 26 ? kKeywordStarts.at[index] : kKeywordCount;
}

struct Comparison {
  const char* word;
  const char* symbol;
  int code;
};
constexpr Comparison kComparisons[] = {
    {"EQ", "= ", kTokEq}, {"NE", "<>", kTokNe}, {"GT", "> ", kTokGt},
    {"GE", ">=", kTokGe}, {"LT", "< ", kTokLt}, {"LE", "<=", kTokLe}};

}  // namespace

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
    const char blank = chars.blank, delimiter = chars.delimiter;
    while (n > 0) {
      // Most characters of a word are none of the ones that end it or open a level.
      const char* q = p;
      while (n > 0 && static_cast<unsigned char>(*q) > ')' && *q != '=' && *q != blank &&
             *q != delimiter) {
        ++q;
        --n;
      }
      p = q;
      if (n <= 0) break;
      char c = *p;
      if (c == '\0' || is_separator(c, chars) || c == ')') break;
      if (c == '=' && !(p > start && (p[-1] == '<' || p[-1] == '>'))) break;
      if (c == '(') {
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
  int n = length < 3 ? 3 : length;
  if (n > 8) n = 8;
  const char first = static_cast<char>(upper(token[0]));
  for (int i = first_keyword(first); i < kKeywordCount && kKeywords[i].text[0] == first; ++i)
    if (keyword_matches(token, length, kKeywords[i], n)) return kKeywords[i].code;
  if (length == 1 && token[0] == '(') return kTokOpen;
  if (length == 1 && token[0] == ')') return kTokClose;

  int cut = 0;
  while (cut < length && !is_white_space(token[cut])) ++cut;
  int sign = 1;
  char follower = ' ';
  if (cut > 0 && upper(token[cut - 1]) == 'A') {
    --cut;
    sign = -1;
    follower = 'A';
  }
  if (cut == 1 && token[0] == '=' && sign == 1) return kTokEq;
  if (cut != 1 && cut != 2) return kTokWord;
  char t[2] = {static_cast<char>(upper(token[0])),
               cut == 2 ? static_cast<char>(upper(token[1])) : follower};
  for (const Comparison& c : kComparisons) {
    if (t[0] == c.word[0] && t[1] == c.word[1]) return sign * c.code;
    if (t[0] == c.symbol[0] && t[1] == c.symbol[1]) return sign * c.code;
  }
  return kTokWord;
}


}  // namespace dblib
