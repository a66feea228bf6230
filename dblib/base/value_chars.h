// dblib/base/value_chars.h: character classes and field helpers shared by the value conversions.
// Classes are plain ASCII, independent of the locale; a blank is a white-space character (space,
// tab, LF, VT, FF, CR).
#ifndef VESPRA_DBLIB_BASE_VALUE_CHARS_H
#define VESPRA_DBLIB_BASE_VALUE_CHARS_H

#include <cstdint>

namespace dblib::value_chars {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Length of text within at most max_len characters, stopping at a NUL; 0 for a null text or a
// negative max_len.
inline int bounded_length(const char* text, int max_len) {
  if (text == nullptr || max_len <= 0) return 0;
  int n = 0;
  while (n < max_len && text[n] != '\0') ++n;
  return n;
}

// Adds a digit to a field value, saturating at a bound that no valid field reaches.
inline int32_t add_digit(int32_t field, char digit) {
  constexpr int32_t kSaturated = 1000000;
  if (field >= kSaturated) return kSaturated;
  return field * 10 + (digit - '0');
}

}  // namespace dblib::value_chars

#endif  // VESPRA_DBLIB_BASE_VALUE_CHARS_H
