// tools/vqdump/value_text.cpp: the text of one stored value (see value_text.h).
// Stored forms, all little-endian: INTEGER int32; REAL a 4-byte float; DOUBLE an 8-byte double;
// TEXT the declared number of characters, blank-padded; DATE a day number (kind 1) or the year
// less 1900 in a word, then month and day bytes (kind 2); TIME seconds since midnight (kind 1)
// or hours in a word, then minute and second bytes (kind 2); DOLLAR four signed base-10000 groups
// of cents, least significant first; NOTE a one-based word offset and a byte length of its text
// inside the row. Every value starting with FF FF FF 7F is null.
#include "tools/vqdump/value_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/row_values.h"
#include "dblib/base/values.h"

using namespace dblib;

namespace {

constexpr const char* kNullShown = "-0-";
constexpr const char* kOutsideRow = "?";

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
  char buf[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// A year with at least four digits, negative years with a leading '-'.
std::string date_text(int year, int month, int day) {
  if (year < 0) return formatted("-%04d-%02d-%02d", -year, month, day);
  return formatted("%04d-%02d-%02d", year, month, day);
}

std::string dollar_text(const uint8_t* p) {
  int64_t cents = 0, scale = 1;
  for (int g = 0; g < 4; ++g, scale *= 10000) cents += get_le16(p + 2 * g) * scale;
  const char* sign = cents < 0 ? "-" : "";
  if (cents < 0) cents = -cents;  // at most 4 * 32768 * 10^12: far from the int64 limit
  return formatted("%s%lld.%02lld", sign, static_cast<long long>(cents / 100),
                   static_cast<long long>(cents % 100));
}

std::string note_text(const uint8_t* row, int row_bytes, int64_t offset) {
  int length = 0;
  const uint8_t* text = locate_value(row, row_bytes, offset, kTypeNote, 0, &length);
  if (text == nullptr) return kOutsideRow;
  return "\"" + escaped(reinterpret_cast<const char*>(text), length, true) + "\"";
}

}  // namespace

std::string escaped(const char* bytes, int len, bool quote) {
  std::string out;
  for (int i = 0; i < len; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"':
        out += quote ? "\\\"" : "\"";
        break;
      default:
        if (c < 0x20 || c == 0x7F) out += formatted("\\x%02X", c);
        else out += static_cast<char>(c);
    }
  }
  return out;
}

std::string value_text(int kind, const uint8_t* row, int row_bytes,
                       const ColumnListEntry& column) {
  const int type = column.type < 0 ? -column.type : column.type;  // -3 is TEXT too
  const int64_t offset = column.offset;
  int64_t width = type == kTypeText ? column.length : stored_width(type, 0);
  if (row == nullptr || offset < 0 || width < 0 || offset + (width < 4 ? 4 : width) > row_bytes)
    return kOutsideRow;
  const uint8_t* p = row + offset;
  if (is_null_value(p)) return kNullShown;
  switch (type) {
    case kTypeInteger:
      return formatted("%d", static_cast<int>(get_le32(p)));
    case kTypeReal:
      return formatted("%g", static_cast<double>(get_le_float(p)));
    case kTypeDouble:
      return formatted("%g", get_le_double(p));
    case kTypeText: {
      int n = static_cast<int>(width);
      while (n > 0 && p[n - 1] == ' ') --n;
      return escaped(reinterpret_cast<const char*>(p), n, false);
    }
    case kTypeDate: {
      if (kind == kDbKindVqs)
        return date_text(static_cast<uint16_t>(get_le16(p)) + 1900, p[2], p[3]);
      int year = 0, month = 0, day = 0;
      day_to_date(get_le32(p), &year, &month, &day);
      return date_text(year, month, day);
    }
    case kTypeTime: {
      if (kind == kDbKindVqs)
        return formatted("%02d:%02d:%02d", static_cast<uint16_t>(get_le16(p)), p[2], p[3]);
      int32_t seconds = get_le32(p);
      if (seconds < 0 || seconds >= 86400) return formatted("(%d seconds)", seconds);
      int hours = 0, minutes = 0, secs = 0;
      seconds_to_time(seconds, &hours, &minutes, &secs);
      return formatted("%02d:%02d:%02d", hours, minutes, secs);
    }
    case kTypeDollar:
      return dollar_text(p);
    case kTypeNote:
      return note_text(row, row_bytes, offset);
    default:
      return kOutsideRow;
  }
}
