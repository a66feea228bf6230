// dblib/query/date_patterns.cpp: reading and matching DATE and TIME wildcard patterns.
// The pattern is split into at most three components at every change between digits and letters
// and at every other character; "*" and "?" belong to the component they stand in and make it a
// wildcard. A working text is made of the components separated by blanks, a wildcard component
// written as "jan" (when it had letters) or "1", and read with the ordinary date or time reader;
// the fields whose component was a wildcard are then set to kAnyField. The picture's field
// positions tell which component is which field.
#include "dblib/query/date_patterns.h"

#include <cctype>
#include <cstring>
#include <string>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/base/values.h"
#include "dblib/query/where_program.h"

namespace dblib {

namespace {

constexpr int kPatternChars = 30;

struct Component {
  std::string text;
  bool letters = false;
  bool digits = false;
  bool wildcard = false;
};

// The component number (one-based) of a field position; 0 when the picture has no such field.
int component_of(int pos) { return pos >= 10 ? pos - 10 : pos; }

}  // namespace

int read_date_pattern(const char* text, int length, int type, int16_t fields[3]) {
  if (length > kPatternChars) length = kPatternChars;
  bool any_wildcard = false;
  for (int i = 0; i < length && text[i] != '\0'; ++i)
    if (text[i] == '*' || text[i] == '?') any_wildcard = true;
  if (type == kTypeText || type == kTypeNote) return any_wildcard ? 1 : 0;
  if (type != kTypeDate && type != kTypeTime) return -1;

  Component parts[3];
  int count = 0;
  bool open = false;   // a component is being read
  for (int i = 0; i < length && text[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool digit = std::isdigit(c) != 0;
    bool letter = std::isalpha(c) != 0;
    bool wild = c == '*' || c == '?';
    if (!digit && !letter && !wild) {
      open = false;
      continue;
    }
    if (open) {
      Component& cur = parts[count - 1];
      if ((digit && cur.letters) || (letter && cur.digits)) open = false;
    }
    if (!open) {
      if (count == 3) return -1;
      ++count;
      open = true;
    }
    Component& cur = parts[count - 1];
    cur.text += static_cast<char>(c);
    cur.digits |= digit;
    cur.letters |= letter;
    cur.wildcard |= wild;
  }
  if (count == 0) return -1;

  std::string work;
  for (int i = 0; i < count; ++i) {
    if (i > 0) work += ' ';
    if (parts[i].wildcard)
      work += parts[i].letters ? "jan" : "1";
    else
      work += parts[i].text;
  }

  int a = 0, b = 0, c = 0;
  int pos[3];
  if (type == kTypeDate) {
    int32_t day = 0;
    if (parse_date(work.c_str(), static_cast<int>(work.size()), &day) != 0) return -1;
    day_to_date(day, &a, &b, &c);   // year, month, day
    pos[0] = component_of(lib_settings.year_pos);
    pos[1] = component_of(lib_settings.month_pos);
    pos[2] = component_of(lib_settings.day_pos);
  } else {
    int32_t seconds = 0;
    if (parse_time(work.c_str(), static_cast<int>(work.size()), &seconds) != 0) return -1;
    seconds_to_time(seconds, &a, &b, &c);
    pos[0] = component_of(lib_settings.hour_pos);
    pos[1] = component_of(lib_settings.minute_pos);
    pos[2] = component_of(lib_settings.second_pos);
  }
  fields[0] = static_cast<int16_t>(a);
  fields[1] = static_cast<int16_t>(b);
  fields[2] = static_cast<int16_t>(c);
  bool wildcard_field = false;
  for (int f = 0; f < 3; ++f) {
    if (pos[f] >= 1 && pos[f] <= count && parts[pos[f] - 1].wildcard) {
      fields[f] = kAnyField;
      wildcard_field = true;
    }
  }
  return wildcard_field ? 1 : 0;
}

int match_date_pattern(const uint8_t* value, const int16_t fields[3], int type, int op, int kind) {
  int v[3] = {-1, -1, -1};
  if (kind == kDbKindVqs) {
    v[0] = get_le16(value);
    v[1] = value[2];
    v[2] = value[3];
    if (type == kTypeDate && v[0] < 1000) v[0] += 1900;
  } else if (type == kTypeDate) {
    int32_t day = get_le32(value);
    static const int32_t last_day = date_to_day(9999, 12, 31);
    if (day >= 1 && day <= last_day) day_to_date(day, &v[0], &v[1], &v[2]);
  } else {
    int32_t seconds = get_le32(value);
    if (seconds >= 0) seconds_to_time(seconds, &v[0], &v[1], &v[2]);
  }
  bool matches = true;
  for (int f = 0; f < 3; ++f)
    if (fields[f] != kAnyField && fields[f] != v[f]) matches = false;
  return (op == kOpNe) ? !matches : matches;
}

}  // namespace dblib
