// tools/vqdict/export_values.cpp: reading a row's values for the export.
#include "tools/vqdict/export_values.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/vqdict/text_encoding.h"

namespace {

// Converts one stored value at a time into the form both export formats can write.
// read_export_value first asks the library whether the value is null, then picks the library call
// for the column's type and formats the result with the helpers here. Types are compared by
// absolute value, so a negative code is read like its positive one. A call that reports failure,
// or a type with no case, ends as a null marked unreadable.
int type_code(int type) { return type < 0 ? -type : type; }

// std::to_chars without a precision gives the shortest digits that read back as the same value, so
// a REAL must be narrowed to float first. Its double is then parsed from those digits, so number
// and text agree; a DOUBLE is kept as it is. to_chars writes no terminating NUL, hence strtod
// reads from out->text.
void set_real(double value, bool single, ExportValue* out) {
  char text[64];
  auto result = single ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                       : std::to_chars(text, text + sizeof text, value);
  out->kind = ValueKind::kReal;
  out->text.assign(text, result.ptr);
  out->real = single ? std::strtod(out->text.c_str(), nullptr) : value;
}

// Year 44 gives "0044", 12345 gives "+12345" and -44 gives "-0044"; the width of 5 counts the
// sign.
std::string iso_year(int32_t year) {
  char text[24];
  if (year >= 0 && year <= 9999) std::snprintf(text, sizeof text, "%04d", static_cast<int>(year));
  else std::snprintf(text, sizeof text, "%+05d", static_cast<int>(year));
  return text;
}

std::string dollar_text(int64_t hundredths) {
  const bool negative = hundredths < 0;
  // Negating as unsigned also works for the lowest int64_t, which has no positive counterpart. The
  // sign is printed separately because -5 hundredths has 0 whole units and would lose it: the
  // result is "-0.05".
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  char text[40];
  std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
  return text;
}

}  // namespace

const char* sqlite_type_of(int type) {
  switch (type_code(type)) {
    case kTypeInteger: return "INTEGER";
    case kTypeReal:
    case kTypeDouble: return "REAL";
    // SQLite gives DATE and TIME columns numeric affinity, but "2024-01-05" and "12:30:00" do not
    // look like numbers, so they stay text.
    case kTypeDate: return "DATE";
    case kTypeTime: return "TIME";
    default: return "TEXT";
  }
}

void read_export_value(DbHandle* db, const void* row, int32_t row_bytes, const ColumnListEntry& column,
                       ExportValue* out) {
  *out = ExportValue();
  // A positive result is a true null, a negative one a value that could not be checked; both leave
  // kind at kNull.
  const int16_t null = Vqisnull(row, row_bytes, &column);
  if (null != 0) {
    out->unreadable = null < 0;
    return;
  }
  bool ok = false;
  switch (type_code(column.type)) {
    case kTypeInteger: {
      int32_t v = 0;
      if ((ok = Vqinteger(row, row_bytes, &column, &v) == 1)) {
        out->kind = ValueKind::kInteger;
        out->integer = v;
        out->text = std::to_string(v);
      }
      break;
    }
    case kTypeReal:
    case kTypeDouble: {
      double v = 0;
      if ((ok = Vqdouble(row, row_bytes, &column, &v) == 1)) set_real(v, type_code(column.type) == kTypeReal, out);
      break;
    }
    case kTypeDate: {
      int32_t y = 0, m = 0, d = 0;
      if ((ok = Vqdate(db, row, row_bytes, &column, &y, &m, &d) == 1)) {
        char text[16];
        std::snprintf(text, sizeof text, "-%02d-%02d", static_cast<int>(m), static_cast<int>(d));
        out->kind = ValueKind::kText;
        out->text = iso_year(y) + text;
      }
      break;
    }
    case kTypeTime: {
      int32_t h = 0, m = 0, s = 0;
      if ((ok = Vqtime(db, row, row_bytes, &column, &h, &m, &s) == 1)) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m), static_cast<int>(s));
        out->kind = ValueKind::kText;
        out->text = text;
      }
      break;
    }
    case kTypeDollar: {
      int64_t hundredths = 0;
      if ((ok = Vqdollar(row, row_bytes, &column, &hundredths) == 1)) {
        out->kind = ValueKind::kText;
        out->text = dollar_text(hundredths);
      }
      break;
    }
    case kTypeNote: {
      const char* text = nullptr;
      int32_t length = 0;
      if ((ok = Vqnote(row, row_bytes, &column, &text, &length) == 1)) {
        out->kind = ValueKind::kText;
        // The length comes from the library, so a NUL inside the note does not end it.
        out->text = utf8_from_dos(std::string_view(text, static_cast<size_t>(length)));
      }
      break;
    }
    case kTypeText: {
      // The stored characters without their trailing blanks, NULs included.
      std::vector<char> buffer(static_cast<size_t>(column.length > 0 ? column.length : 0) + 1);
      int32_t n = Vqtext(db, row, row_bytes, &column, buffer.data(), static_cast<int32_t>(buffer.size()));
      if ((ok = n >= 0 && n < static_cast<int32_t>(buffer.size()))) {
        out->kind = ValueKind::kText;
        out->text = utf8_from_dos(std::string_view(buffer.data(), static_cast<size_t>(n)));
      }
      break;
    }
    default:
      break;
  }
  // Starts again from an empty value, so nothing half filled is left beside the flag.
  if (!ok) {
    *out = ExportValue();
    out->unreadable = true;
  }
}
