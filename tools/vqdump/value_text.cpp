// tools/vqdump/value_text.cpp: the text of one stored value (see value_text.h), read through the
// library's public value calls (Vqisnull, Vqinteger, Vqdouble, Vqtext, Vqdate, Vqtime, Vqdollar,
// Vqnote); the formats here are vqdump's own, the same for every database.
#include "tools/vqdump/value_text.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Turns one stored value into printable text in two steps: Vqisnull first sorts out nulls and
// values that cannot be read, then a switch on the column type calls the matching library reader
// and formats its result. A refusing reader gives the same "?" as an unknown type. Text and note
// bytes pass through escaped(), which keeps them on one line; numbers, dates, times and amounts
// pass through formatted().
constexpr const char* kNullShown = "-0-";
constexpr const char* kNoValue = "?";

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
  // vsnprintf cuts at 63 characters and still ends the string. The formats used here stay below
  // that: the longest int64 amount, with sign and decimals, takes 21.
  char buf[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// A year with at least four digits, negative years with a leading '-'.
std::string date_text(int year, int month, int day) {
  // %04d counts a minus sign in its width, so year -44 would print as -044. Negating first and
  // writing the sign apart gives -0044.
  if (year < 0) return formatted("-%04d-%02d-%02d", -year, month, day);
  return formatted("%04d-%02d-%02d", year, month, day);
}

std::string dollar_text(int64_t hundredths) {
  // The sign is kept apart because division drops it for small amounts: -5 / 100 is 0, and only
  // the separate sign makes it -0.05.
  const char* sign = hundredths < 0 ? "-" : "";
  if (hundredths < 0) hundredths = -hundredths;  // far from the int64 limit
  return formatted("%s%lld.%02lld", sign, static_cast<long long>(hundredths / 100),
                   static_cast<long long>(hundredths % 100));
}

}  // namespace

std::string escaped(const char* bytes, int len, bool quote) {
  std::string out;
  for (int i = 0; i < len; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative, fall under the 0x20 test and be
    // escaped. As unsigned they pass through unchanged.
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // Escaped in both modes, so a backslash followed by n in the data stays distinct from a real
      // line break.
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

std::string value_text(DbHandle* db, const uint8_t* row, int row_bytes,
                       const ColumnListEntry& column) {
  const int16_t null = Vqisnull(row, row_bytes, &column);
  if (null < 0) return kNoValue;
  if (null == 1) return kNullShown;
  const int type = column.type < 0 ? -column.type : column.type;  // -3 is TEXT too
  switch (type) {
    case kTypeInteger: {
      int32_t v = 0;
      return Vqinteger(row, row_bytes, &column, &v) ? formatted("%d", static_cast<int>(v)) : kNoValue;
    }
    // Both types share the double reader. %g keeps six significant digits, so 1234567 prints as
    // 1.23457e+06.
    case kTypeReal:
    case kTypeDouble: {
      double v = 0;
      return Vqdouble(row, row_bytes, &column, &v) ? formatted("%g", v) : kNoValue;
    }
    case kTypeText: {
      // One byte more than the column length, so even a length of zero or less gives a valid
      // buffer. A count that reaches the buffer size is refused below, which keeps escaped()
      // inside it.
      std::vector<char> text(static_cast<size_t>(column.length > 0 ? column.length : 0) + 1);
      int32_t n = Vqtext(db, row, row_bytes, &column, text.data(), static_cast<int32_t>(text.size()));
      if (n < 0 || n >= static_cast<int32_t>(text.size())) return kNoValue;
      return escaped(text.data(), n, false);
    }
    case kTypeDate: {
      int32_t y = 0, m = 0, d = 0;
      return Vqdate(db, row, row_bytes, &column, &y, &m, &d) ? date_text(y, m, d) : kNoValue;
    }
    case kTypeTime: {
      int32_t h = 0, m = 0, s = 0;
      return Vqtime(db, row, row_bytes, &column, &h, &m, &s)
                 ? formatted("%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m),
                             static_cast<int>(s))
                 : kNoValue;
    }
    case kTypeDollar: {
      int64_t hundredths = 0;
      return Vqdollar(row, row_bytes, &column, &hundredths) ? dollar_text(hundredths) : kNoValue;
    }
    case kTypeNote: {
      const char* text = nullptr;
      int32_t length = 0;
      if (!Vqnote(row, row_bytes, &column, &text, &length)) return kNoValue;
      return "\"" + escaped(text, length, true) + "\"";
    }
    default:
      return kNoValue;
  }
}
