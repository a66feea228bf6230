// dblib/base/number_text.cpp: the number text of REAL and DOUBLE values.
// The text (at most 79 characters) is rewritten into an 80-byte work buffer while it is tested:
// blanks and the thousands character are dropped, the decimal character becomes '.'. A state
// walks mantissa (1), fraction (2) and exponent (3); each state allows one sign, the point
// counts as the mantissa's sign, an exponent needs a digit before it and has at most 3 digits.
// A text of only a sign, or of nothing, reads as 0. The conversion itself ignores the locale,
// and a value beyond the range of a double is reported, never turned into an infinity or 0.
#include "dblib/base/number_text.h"

#include <charconv>
#include <cstring>

#include "dblib/base/settings.h"
#include "dblib/base/value_chars.h"

namespace dblib {

namespace {

using value_chars::is_blank;
using value_chars::is_digit;

constexpr int kMaxNumberText = 79;

enum NumberState { kMantissa = 1, kFraction = 2, kExponent = 3 };

// Rewrites text[0, length) into buf and tests it. Returns the rewritten length, or -1.
int normalise_number(const LibSettings& settings, const char* text, int length, char* buf) {
  const char decimal = settings.decimal_char;
  const char thousands = settings.thousands_char;
  int state = kMantissa;
  bool sign_seen = false;
  int digits = 0;
  int n = 0;
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    if (is_blank(c) || (thousands != '\0' && c == thousands)) continue;
    if (c == decimal) c = '.';
    if (c == '.') {
      if (state != kMantissa) return -1;
      state = kFraction;
      sign_seen = true;
    } else if (c == 'E' || c == 'e') {
      if (state == kExponent || digits == 0) return -1;
      state = kExponent;
      sign_seen = false;
      digits = 0;
    } else if (c == '+' || c == '-') {
      if (sign_seen) return -1;
      sign_seen = true;
    } else if (is_digit(c)) {
      ++digits;
    } else {
      return -1;
    }
    buf[n++] = c;
  }
  if (state != kMantissa && digits == 0) {
    // Only a lone point or an exponent without digits gets here; "+" and "" pass below.
    return -1;
  }
  if (state == kExponent && digits > 3) return -1;
  buf[n] = '\0';
  return n;
}

// True when the decimal exponent of a normalised number is positive, i.e. a conversion that is
// out of range overflowed rather than underflowed.
bool magnitude_is_large(const char* buf, int n) {
  int i = 0;
  if (i < n && (buf[i] == '+' || buf[i] == '-')) ++i;
  int order = 0;            // position of the first nonzero digit relative to the point
  bool found = false, after_point = false;
  for (; i < n && buf[i] != 'e' && buf[i] != 'E'; ++i) {
    if (buf[i] == '.') { after_point = true; continue; }
    if (!is_digit(buf[i])) break;
    if (!found && buf[i] != '0') found = true;
    if (found && !after_point) ++order;
    if (!found && after_point) --order;
  }
  int exponent = 0;
  if (i < n && (buf[i] == 'e' || buf[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (buf[i] == '+' || buf[i] == '-')) negative = buf[i++] == '-';
    for (; i < n && is_digit(buf[i]); ++i) exponent = exponent * 10 + (buf[i] - '0');
    if (negative) exponent = -exponent;
  }
  return order + exponent > 0;
}

}  // namespace

int read_number_text(const LibSettings& settings, const char* text, int length, double* out) {
  char buf[kMaxNumberText + 1];
  int n = normalise_number(
      settings, text, value_chars::bounded_length(text, length < kMaxNumberText ? length : kMaxNumberText),
      buf);
  if (n < 0) return kNumberMalformed;
  const char* first = buf;
  if (*first == '+') ++first;    // from_chars takes no plus sign
  double value = 0.0;
  auto result = std::from_chars(first, buf + n, value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) {
    value = 0.0;                 // only a sign, or nothing: reads as 0
  } else if (result.ec == std::errc::result_out_of_range) {
    return magnitude_is_large(buf, n) ? kNumberTooLarge : kNumberTooSmall;
  }
  if (out != nullptr) *out = value;
  return kNumberOk;
}

int read_number_text(const char* text, int length, double* out) {
  return read_number_text(lib_settings, text, length, out);
}

}  // namespace dblib
