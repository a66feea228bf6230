// dblib/base/dollar.cpp: DOLLAR text into four base-10000 groups.
// Digits and a sign go into a 30-character buffer preset to '0' (at most 29 of them); ',', ' '
// and '$' are skipped. The point, and then an exponent, fix the cut position, which leaves
// exactly two decimal places: missing places are the preset zeros, further places are dropped
// without rounding. The cut text is read backwards in groups of four digits, least significant
// first, and a '-' negates every group.
// Errors: 100 malformed text, 101 exponent outside -32768..32767, 102 amount out of range.
#include "dblib/base/dollar.h"

#include "dblib/base/value_chars.h"

namespace dblib {

namespace {

using value_chars::is_digit;

constexpr int kDigitBuffer = 30;
constexpr int kMaxBuffered = 29;
constexpr int kGroups = 4;
constexpr int kErrFormat = 100, kErrExponent = 101, kErrRange = 102;

// Reads text[i, n) as a signed decimal exponent. Returns 0 with *exponent set, or an error.
int read_exponent(const char* text, int i, int n, int* exponent) {
  while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= n) return kErrFormat;
  int32_t value = 0;
  for (; i < n; ++i) {
    if (!is_digit(text[i])) return kErrFormat;
    if (value <= 32768) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return kErrExponent;
  *exponent = value;
  return 0;
}

}  // namespace

int parse_dollar(const char* text, int length, int16_t* out) {
  if (out == nullptr) return kErrFormat;
  const int n = value_chars::bounded_length(text, length);
  char digits[kDigitBuffer];
  for (char& c : digits) c = '0';
  int count = 0;
  int cut = -1;  // unset until a point or an exponent fixes it
  bool point_seen = false;
  for (int i = 0; i < n && count < kMaxBuffered; ++i) {
    char c = text[i];
    if (c == ',' || c == ' ' || c == '$') continue;
    if (is_digit(c) || c == '+' || c == '-') {
      digits[count++] = c;
    } else if (c == '.') {
      if (point_seen) return kErrFormat;
      point_seen = true;
      cut = count + 2;
    } else if (c == 'E' || c == 'e') {
      int exponent = 0;
      int err = read_exponent(text, i + 1, n, &exponent);
      if (err != 0) return err;
      if (!point_seen) cut = count + 2;
      cut += exponent;
      if (cut == 0) cut = -1;
      point_seen = true;  // the cut is fixed
      break;
    } else {
      return kErrFormat;
    }
  }
  if (count == 0) return kErrFormat;
  if (!point_seen) cut = count + 2;
  if (cut > kMaxBuffered || cut < 1) return kErrRange;

  // Read the cut text digits[0, cut) backwards into groups.
  int16_t groups[kGroups] = {0, 0, 0, 0};
  int group = 0, place = 1, in_group = 0;
  bool negative = false;
  for (int i = cut - 1; i >= 0; --i) {
    char c = digits[i];
    if (c == '+' || c == '-') {
      if (i != 0) return kErrFormat;
      negative = c == '-';
      continue;
    }
    if (in_group == 4) {
      ++group;
      place = 1;
      in_group = 0;
    }
    if (group >= kGroups) return kErrRange;
    groups[group] = static_cast<int16_t>(groups[group] + (c - '0') * place);
    place *= 10;
    ++in_group;
  }
  for (int g = 0; g < kGroups; ++g)
    out[g] = negative ? static_cast<int16_t>(-groups[g]) : groups[g];
  return 0;
}

}  // namespace dblib
