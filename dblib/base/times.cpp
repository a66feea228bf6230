// dblib/base/times.cpp: time text into seconds since midnight (kind 1) or a packed time
// (kind 2).
// Kind 1 reads up to three digit fields placed by hour_pos, minute_pos and second_pos, any
// non-digit run separating them, with an optional trailing "AM" or "PM"; a part that was not
// given is 0. Errors: 1 a separator past the last field, 2 a leading separator, 3 hours,
// 4 minutes, 5 seconds.
// Kind 2 reads "H:M" or "H:M:S" with an optional trailing 'A' or 'P'; 24:00:00 is midnight.
// Errors: 1 length, 2 a character other than a digit or ':', 3 and 4 a missing part,
// 5 no colon or more than two, 6 a morning hour above 12, 7 hours, 8 24 with minutes or seconds,
// 9 minutes, 10 seconds, 11 a trailing letter other than A or P.
#include "dblib/base/times.h"

#include "dblib/base/byte_order.h"
#include "dblib/base/settings.h"
#include "dblib/base/value_chars.h"

namespace dblib {

namespace {

using value_chars::add_digit;
using value_chars::is_blank;
using value_chars::is_digit;
using value_chars::upper;

enum Meridiem { kNoMeridiem, kMorning, kAfternoon };

// Reads at least one digit at text[*i]; false when there is none.
bool read_number(const char* text, int n, int* i, int32_t* value) {
  if (*i >= n || !is_digit(text[*i])) return false;
  int32_t v = 0;
  while (*i < n && is_digit(text[*i])) v = add_digit(v, text[(*i)++]);
  *value = v;
  return true;
}

}  // namespace

int parse_time(const LibSettings& settings, const char* text, int length, int32_t* out) {
  int n = value_chars::bounded_length(text, length);
  int start = 0;
  if (n > 0 && is_blank(text[0])) start = 1;
  Meridiem meridiem = kNoMeridiem;
  if (n - start >= 2 && upper(text[n - 1]) == 'M') {
    char c = upper(text[n - 2]);
    if (c == 'A' || c == 'P') {
      meridiem = c == 'A' ? kMorning : kAfternoon;
      n -= 2;
    }
  }
  const int hour_pos = settings.hour_pos, minute_pos = settings.minute_pos,
            second_pos = settings.second_pos;
  const int field_count = (hour_pos != 0) + (minute_pos != 0) + (second_pos != 0);
  int32_t fields[3] = {0, 0, 0};
  int current = 1;
  bool in_separator = false;
  for (int i = start; i < n; ++i) {
    char c = text[i];
    if (is_digit(c)) {
      fields[current - 1] = add_digit(fields[current - 1], c);
      in_separator = false;
    } else {
      if (i == start) return 2;
      if (!in_separator && ++current > field_count) return 1;
      in_separator = true;
    }
  }
  // A part is read when its position is set and that many fields were started.
  auto part = [&](int pos, int32_t* value) {
    if (pos < 1 || pos > 3 || pos > current) return false;
    *value = fields[pos - 1];
    return true;
  };
  int32_t hours = 0, minutes = 0, seconds = 0;
  if (part(hour_pos, &hours)) {
    if (meridiem == kMorning && hours == 12) hours = 0;
    else if (meridiem == kAfternoon && hours < 12) hours += 12;
    if (hours < 0 || hours > 23) return 3;
  }
  if (part(minute_pos, &minutes) && (minutes < 0 || minutes > 59)) return 4;
  if (part(second_pos, &seconds) && (seconds < 0 || seconds > 59)) return 5;
  if (out != nullptr) *out = hours * 3600 + minutes * 60 + seconds;
  return 0;
}

int parse_time(const char* text, int length, int32_t* out) {
  return parse_time(lib_settings, text, length, out);
}

int parse_packed_time(const char* text, int length, uint8_t* out) {
  int n = value_chars::bounded_length(text, length);
  Meridiem meridiem = kNoMeridiem;
  if (n > 0 && !is_digit(text[n - 1])) {
    char c = upper(text[n - 1]);
    if (c != 'A' && c != 'P') return 11;
    meridiem = c == 'A' ? kMorning : kAfternoon;
    --n;
  }
  if (n < 3 || n > 8) return 1;
  int i = 0;
  while (i < n && is_blank(text[i])) ++i;
  int colons = 0;
  for (int j = i; j < n; ++j) {
    if (text[j] == ':') ++colons;
    else if (!is_digit(text[j])) return 2;
  }
  int32_t hours = 0, minutes = 0, seconds = 0;
  if (colons == 2) {
    bool ok = read_number(text, n, &i, &hours) && i < n && text[i++] == ':' &&
              read_number(text, n, &i, &minutes) && i < n && text[i++] == ':' &&
              read_number(text, n, &i, &seconds);
    if (!ok) return 3;
  } else if (colons == 1) {
    bool ok = read_number(text, n, &i, &hours) && i < n && text[i++] == ':' &&
              read_number(text, n, &i, &minutes);
    if (!ok) return 4;
  } else {
    return 5;
  }
  if (meridiem == kMorning) {
    if (hours == 12) hours = 0;
    else if (hours > 12) return 6;
  } else if (meridiem == kAfternoon && hours < 12) {
    hours += 12;
  }
  if (hours > 24) return 7;
  if (hours == 24) {
    if (minutes != 0 || seconds != 0) return 8;
    hours = 0;
  }
  if (minutes > 59) return 9;
  if (seconds > 59) return 10;
  if (out != nullptr) {
    put_le16(out, static_cast<uint16_t>(hours));
    out[2] = static_cast<uint8_t>(minutes);
    out[3] = static_cast<uint8_t>(seconds);
  }
  return 0;
}

}  // namespace dblib
