// dblib/base/field_values.cpp: reading a row's values for the public value calls, and their text.
// Pictures are read token by token, upper case: DATE "YYYY" "YY" "CC" "MMM+" "MMM" "MM" "DD"
// "WWW+" "WWW"; TIME "HH" "MM" "SS" and "AM" or "PM", whose presence makes the hours run 1-12.
// Any other character stands for itself. A negative year is written as its magnitude with "BC"
// at the end of the text, the form the date reader takes back.
#include "dblib/base/field_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/calendar.h"
#include "dblib/base/null_value.h"
#include "dblib/base/row_values.h"
#include "dblib/base/status.h"
#include "dblib/base/types.h"

namespace dblib {

namespace {

// Turns one column's bytes in a row into a C++ value or display text. read_field() finds the bytes
// and reports value, null or outside; typed_field() adds a type check, and finish_typed_read()
// turns the resulting status into a call's result. field_text() takes the state and Field that
// read_field() produced and picks a formatter by type, decoding DATE, TIME and DOLLAR bytes first.
// The decoders reject impossible dates and times, so the formatters can index their name tables
// without checks of their own.
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// The value is a long long because the formats passed in all use lld; narrower arguments widen at
// the call.
void append_number(std::string* out, const char* format, long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  *out += buf;
}

// A text field of the settings without its trailing blanks (the factory defaults keep them).
std::string setting_text(const char* field, size_t size) {
  // The size bounds the scan, so a setting that fills its array without a terminator is still read
  // correctly.
  size_t n = strnlen(field, size);
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(field, n);
}

// strncmp() stops at the end of text, so a picture shorter than the token is not read past its
// terminator.
bool starts(const char* text, const char* token) {
  return std::strncmp(text, token, std::strlen(token)) == 0;
}

// 0 Sunday .. 6 Saturday; 1 January 2000 was a Saturday.
int weekday(int32_t day_number) {
  static const int32_t saturday = date_to_day(2000, 1, 1);
  int64_t r = (static_cast<int64_t>(day_number) - saturday) % 7;
  // r lies in -6..6, so 7 makes it positive and 6 moves Saturday to its index. 2 January 2000
  // gives r = 1 and 14 % 7 = 0, Sunday; 31 December 1999 gives r = -1 and 12 % 7 = 5, Friday.
  return static_cast<int>((r + 7 + 6) % 7);
}

std::string date_text(const char* picture, int32_t year, int32_t month, int32_t day) {
  std::string out;
  const int32_t magnitude = year < 0 ? -year : year;
  // The weekday needs the signed year; the magnitude is for the printed digits only.
  const int32_t day_number = date_to_day(year, month, day);
  for (const char* p = picture; *p != '\0';) {
    // Longer tokens are tested before their own prefixes. With "MM" tried first, "MMM+" would
    // print the month number and leave "M+" as plain characters.
    if (starts(p, "YYYY")) {
      append_number(&out, "%04lld", magnitude);
      p += 4;
    } else if (starts(p, "YY")) {
      append_number(&out, "%02lld", magnitude % 100);
      p += 2;
    } else if (starts(p, "CC")) {
      append_number(&out, "%02lld", magnitude / 100);
      p += 2;
    } else if (starts(p, "MMM+")) {
      out += kMonthNames[month - 1];
      p += 4;
    } else if (starts(p, "MMM")) {
      out.append(kMonthNames[month - 1], 3);
      p += 3;
    } else if (starts(p, "MM")) {
      append_number(&out, "%02lld", month);
      p += 2;
    } else if (starts(p, "DD")) {
      append_number(&out, "%02lld", day);
      p += 2;
    } else if (starts(p, "WWW+")) {
      out += kDayNames[weekday(day_number)];
      p += 4;
    } else if (starts(p, "WWW")) {
      out.append(kDayNames[weekday(day_number)], 3);
      p += 3;
    } else {
      out += *p++;
    }
  }
  if (year < 0) out += "BC";
  return out;
}

std::string time_text(const char* picture, int32_t hour, int32_t minute, int32_t second) {
  // The whole picture is searched before the walk because HH usually stands ahead of the AM or PM
  // that changes how it prints.
  const bool twelve = std::strstr(picture, "AM") != nullptr || std::strstr(picture, "PM") != nullptr;
  std::string out;
  for (const char* p = picture; *p != '\0';) {
    if (starts(p, "HH")) {
      // On the 12-hour clock hours 0 and 12 both print as 12, and 13 prints as 01.
      append_number(&out, "%02lld", twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour);
      p += 2;
    } else if (starts(p, "MM")) {
      append_number(&out, "%02lld", minute);
      p += 2;
    } else if (starts(p, "SS")) {
      append_number(&out, "%02lld", second);
      p += 2;
    } else if (starts(p, "AM") || starts(p, "PM")) {
      // Either token prints the half of the day the hour falls in, so a picture with "AM" still
      // shows PM at 15:00.
      out += hour < 12 ? "AM" : "PM";
      p += 2;
    } else {
      out += *p++;
    }
  }
  return out;
}

// The amount with the currency symbol, grouped by the number format of the first currency word.
std::string dollar_text(const DbSettings& settings, int64_t hundredths) {
  char group = '\0', point = '.';
  switch (settings.currency_words[0]) {
    case 1: group = '.'; point = ','; break;
    case 2: group = ','; break;
    case 3: group = ' '; break;
    default: break;
  }
  const bool negative = hundredths < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for the lowest int64_t, whose
  // signed negation would overflow.
  const uint64_t amount = negative ? 0 - static_cast<uint64_t>(hundredths)
                                   : static_cast<uint64_t>(hundredths);
  std::string units = std::to_string(amount / 100);
  std::string grouped;
  for (size_t i = 0; i < units.size(); ++i) {
    // A separator goes in wherever the digits left are a multiple of three, but never in front.
    // For 1234567 that is at i = 1 and i = 4, giving 1,234,567.
    if (group != '\0' && i > 0 && (units.size() - i) % 3 == 0) grouped += group;
    grouped += units[i];
  }
  std::string out = negative ? "-" : "";
  out += setting_text(settings.currency_symbol, sizeof settings.currency_symbol);
  out += grouped;
  out += point;
  char cents[3];
  std::snprintf(cents, sizeof cents, "%02u", static_cast<unsigned>(amount % 100));
  out += cents;
  return out;
}

std::string real_text(double value, int digits, char decimal) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*g", digits, value);
  if (decimal != '\0' && decimal != '.')
    for (char* c = buf; *c != '\0'; ++c)
      if (*c == '.') *c = decimal;
  return buf;
}

}  // namespace

FieldState read_field(const void* row_bytes_in, int32_t row_bytes, const ColumnListEntry& column,
                      Field* out) {
  const uint8_t* row = static_cast<const uint8_t*>(row_bytes_in);
  *out = Field{};
  // Widened to 64 bits so that offset + 4 cannot overflow in the bounds test.
  const int64_t offset = column.offset;
  // Every stored form is at least 4 bytes, and the null pattern takes the first 4.
  if (row == nullptr || row_bytes < 0 || offset < 0 || offset + 4 > row_bytes) return kFieldOutside;
  const int type = column.type < -8 || column.type > 8 ? 0 : abs_type(column.type);
  out->type = type;
  // Tested before the value is located, since setting a null writes four bytes only: the rest of a
  // wider value, or the word pair of a NOTE, may hold anything.
  if (get_le_u32(row + offset) == kNullPattern) return kFieldNull;
  const int64_t length = type == kTypeText ? column.length : stored_width(type, 0);
  int found = 0;
  const uint8_t* bytes = locate_value(row, row_bytes, offset, type, length, &found);
  if (bytes == nullptr) return kFieldOutside;
  out->bytes = bytes;
  out->length = found;
  return kFieldValue;
}

int16_t typed_field(const void* row, int32_t row_bytes, const ColumnListEntry* column, int type_a,
                    int type_b, Field* out) {
  if (row == nullptr || column == nullptr) return kStatusParameterRange;
  FieldState state = read_field(row, row_bytes, *column, out);
  // Worked out again from the column because read_field() leaves out->type at 0 when it returns
  // early for a value outside the row. The type test comes first, so a wrong type is reported even
  // if the value is null or outside.
  const int type = column->type < -8 || column->type > 8 ? 0 : abs_type(column->type);
  if (type != type_a && type != type_b) return kStatusTypeMismatch;
  if (state == kFieldOutside) return kStatusInvalidColumn;
  if (state == kFieldNull) return kStatusNullValue;
  return kStatusOk;
}

int16_t finish_typed_read(int16_t status) {
  // Set on success too, so that a status left by an earlier call does not remain.
  set_status(status);
  return status == kStatusOk ? 1 : 0;
}

int64_t dollar_hundredths(const uint8_t* bytes) {
  int64_t amount = 0;
  // Runs from the most significant group down. Groups 6789, 2345, 1, 0 build 1, then 12345, then
  // 123456789, which is 1234567.89. A negative amount has the sign in each group, as
  // parse_dollar() stores it, so no separate sign step is needed.
  for (int group = 3; group >= 0; --group) amount = amount * 10000 + get_le16(bytes + 2 * group);
  return amount;
}

bool date_fields(int kind, const uint8_t* bytes, int32_t* year, int32_t* month, int32_t* day) {
  int y = 0, m = 0, d = 0;
  if (kind == kDbKindVqs) {
    y = static_cast<uint16_t>(get_le16(bytes));
    // Packed years count from 1900, so 124 means 2024; a stored word of 1000 or more is taken as
    // the full year.
    if (y < 1000) y += 1900;
    m = bytes[2];
    d = bytes[3];
    // days_in_month() returns 0 for a month outside 1-12, so this one test also rejects a bad
    // month.
    if (d < 1 || d > days_in_month(y, m)) return false;
  } else {
    static const int32_t last_day = date_to_day(9999, 12, 31);
    int32_t number = get_le32(bytes);
    // day_to_date() yields a date for any number, so the valid range has to be enforced here.
    if (number < 1 || number > last_day) return false;
    day_to_date(number, &y, &m, &d);
  }
  *year = y;
  *month = m;
  *day = d;
  return true;
}

bool time_fields(int kind, const uint8_t* bytes, int32_t* hour, int32_t* minute,
                 int32_t* second) {
  int h = 0, m = 0, s = 0;
  if (kind == kDbKindVqs) {
    // Read as unsigned, a word with its top bit set becomes a large hour and fails the range test
    // below.
    h = static_cast<uint16_t>(get_le16(bytes));
    m = bytes[2];
    s = bytes[3];
    if (h > 23 || m > 59 || s > 59) return false;
  } else {
    int32_t seconds = get_le32(bytes);
    // The last valid value is 86399, which is 23:59:59.
    if (seconds < 0 || seconds >= 86400) return false;
    seconds_to_time(seconds, &h, &m, &s);
  }
  *hour = h;
  *minute = m;
  *second = s;
  return true;
}

bool field_text(const DbSettings& settings, char decimal, int kind, FieldState state,
                const Field& field, std::string* out) {
  // Cleared first, so a false return leaves an empty text rather than the caller's previous one.
  out->clear();
  // Handled before the switch because null text does not depend on the type, and field.bytes is
  // null in this state.
  if (state == kFieldNull) {
    *out = setting_text(settings.null_text, sizeof settings.null_text);
    return true;
  }
  if (state != kFieldValue) return false;
  const uint8_t* p = field.bytes;
  switch (field.type) {
    case kTypeInteger:
      *out = std::to_string(get_le32(p));
      return true;
    case kTypeReal:
      *out = real_text(get_le_float(p), 7, decimal);
      return true;
    case kTypeDouble:
      *out = real_text(get_le_double(p), 15, decimal);
      return true;
    case kTypeText: {
      int32_t n = field.length;
      while (n > 0 && p[n - 1] == ' ') --n;
      out->assign(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
      return true;
    }
    case kTypeNote:
      // Unlike TEXT, a NOTE keeps its trailing blanks, as its length is its own and not a padded
      // column width.
      out->assign(reinterpret_cast<const char*>(p), static_cast<size_t>(field.length));
      return true;
    case kTypeDate: {
      int32_t y = 0, m = 0, d = 0;
      if (!date_fields(kind, p, &y, &m, &d)) return false;
      *out = date_text(settings.date_format, y, m, d);
      return true;
    }
    case kTypeTime: {
      int32_t h = 0, m = 0, s = 0;
      if (!time_fields(kind, p, &h, &m, &s)) return false;
      *out = time_text(settings.time_format, h, m, s);
      return true;
    }
    case kTypeDollar:
      *out = dollar_text(settings, dollar_hundredths(p));
      return true;
    default:
      return false;
  }
}

}  // namespace dblib
