// dblib/base/dates.cpp: date text into a day number (kind 1) or a packed date (kind 2).
// Both read up to three fields placed by month_pos, day_pos and year_pos of the settings
// (year_pos is 10 more for a four-digit year); the month may be given by name, of which the
// first three letters count. Kind 1 accepts a trailing "BC" (negative year) or "AD", a missing
// field (month and day default to 1, the year to the current one) and years -3999..9999;
// kind 2 needs all three fields and stores years 1900-2155 as 0-255.
// Errors of parse_date: 1 digit after a month name past the last field, 2 letters after digits
// past the last field, 3 letters outside the month field, 4 ':', 5 a separator past the last
// field, 6 a leading separator, 7 year, 8 month, 9 day.
#include "dblib/base/dates.h"

#include "dblib/base/byte_order.h"
#include "dblib/base/calendar.h"
#include "dblib/base/settings.h"
#include "dblib/base/value_chars.h"

namespace dblib {

namespace {

using value_chars::add_digit;
using value_chars::is_digit;
using value_chars::is_letter;
using value_chars::upper;

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

// The field a position names (1-3), or 0 for none.
int field_of(int pos) {
  if (pos >= 10) pos -= 10;
  return pos >= 1 && pos <= 3 ? pos : 0;
}

int32_t field_value(const int32_t* fields, int pos) {
  int f = field_of(pos);
  return f == 0 ? 0 : fields[f - 1];
}

}  // namespace

int month_from_letters(const char* letters) {
  if (letters == nullptr) return 0;
  for (int m = 0; m < 12; ++m) {
    bool same = true;
    for (int i = 0; i < 3 && same; ++i) same = upper(letters[i]) == upper(kMonthNames[m][i]);
    if (same) return m + 1;
  }
  return 0;
}

int parse_date(const LibSettings& settings, const char* text, int length, int32_t* out) {
  int n = value_chars::bounded_length(text, length);
  bool bc = false;
  if (n >= 2) {
    char a = upper(text[n - 2]), b = upper(text[n - 1]);
    if (a == 'B' && b == 'C') {
      bc = true;
      n -= 2;
    } else if (a == 'A' && b == 'D') {
      n -= 2;
    }
  }
  const int month_pos = settings.month_pos, day_pos = settings.day_pos,
            year_pos = settings.year_pos;
  const int field_count = (month_pos != 0) + (day_pos != 0) + (year_pos != 0);
  const int month_field = field_of(month_pos);

  int32_t fields[3] = {0, 0, 0};
  bool has_digits = false;   // the current field holds digits
  int current = 1;
  char name[3] = {'\0', '\0', '\0'};
  int name_len = 0;
  bool name_read = false;
  bool in_separator = false;
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    if (is_digit(c)) {
      if (name_read && current == month_field) {
        if (++current > field_count) return 1;
        has_digits = false;
      }
      if (current <= 3) fields[current - 1] = add_digit(fields[current - 1], c);
      has_digits = true;
      in_separator = false;
    } else if (is_letter(c)) {
      if (has_digits) {
        if (++current > field_count) return 2;
        has_digits = false;
      }
      if (current != month_field) return 3;
      if (name_len < 3) name[name_len++] = c;
      name_read = true;
      in_separator = false;
    } else if (c == ':') {
      return 4;
    } else {
      if (i == 0) return 6;
      if (!in_separator) {
        if (++current > field_count) return 5;
        has_digits = false;
      }
      in_separator = true;
    }
  }

  int32_t year;
  if (year_pos != 0) {
    year = field_value(fields, year_pos);
    if (bc) year = -year;
    else if (year_pos < 10 && year < 100) year += 1900;
  } else {
    year = 0;
    int month_now = 0, day_now = 0;
    day_to_date(clock_date(), &year, &month_now, &day_now);
  }
  if (year < -3999 || year > 9999) return 7;

  int32_t month = month_pos != 0 ? field_value(fields, month_pos) : 1;
  if (name_read) {
    month = name_len == 3 ? month_from_letters(name) : 0;
  }
  if (month < 1 || month > 12) return 8;

  int32_t day = day_pos != 0 ? field_value(fields, day_pos) : 1;
  if (day < 1 || day > days_in_month(year, month)) return 9;

  if (out != nullptr) *out = date_to_day(year, month, day);
  return 0;
}

int parse_packed_date(const LibSettings& settings, const char* text, int length, uint8_t* out) {
  const int n = value_chars::bounded_length(text, length);
  const int month_field = field_of(settings.month_pos);
  int32_t fields[3] = {0, 0, 0};
  int current = 1;
  bool has_digits = false, has_letters = false, in_separator = false;
  char name[3] = {'\0', '\0', '\0'};
  int name_len = 0;
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    if (is_digit(c)) {
      if (has_letters) return 0;
      fields[current - 1] = add_digit(fields[current - 1], c);
      has_digits = true;
      in_separator = false;
    } else if (is_letter(c)) {
      if (current != month_field || has_digits || name_len == 3) return 0;
      name[name_len++] = c;
      has_letters = true;
      in_separator = false;
    } else if (c == ':') {
      return 0;
    } else if (!in_separator) {
      if (++current > 3) return 0;
      has_digits = has_letters = false;
      in_separator = true;
    }
  }
  if (current < 3 || in_separator) return 0;

  int32_t year = field_value(fields, settings.year_pos);
  if (year >= 1900) year -= 1900;
  if (year < 0 || year > 255) return 0;

  int32_t month = field_value(fields, settings.month_pos);
  if (name_len > 0) month = name_len == 3 ? month_from_letters(name) : 0;
  if (month < 1 || month > 12) return 0;

  int32_t day = field_value(fields, settings.day_pos);
  if (day < 1 || day > days_in_month(year + 1900, month)) return 0;

  if (out != nullptr) {
    put_le16(out, static_cast<uint16_t>(year));
    out[2] = static_cast<uint8_t>(month);
    out[3] = static_cast<uint8_t>(day);
  }
  return 1;
}

int parse_date(const char* text, int length, int32_t* out) {
  return parse_date(lib_settings, text, length, out);
}

int parse_packed_date(const char* text, int length, uint8_t* out) {
  return parse_packed_date(lib_settings, text, length, out);
}

}  // namespace dblib
