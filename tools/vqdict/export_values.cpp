// tools/vqdict/export_values.cpp: reading a row's values for the export, and their texts.
#include "tools/vqdict/export_values.h"

#include <charconv>
#include <cstdlib>

#include "tools/vqdict/text_encoding.h"

namespace {

constexpr int64_t kLargestRealHundredths = 999999999999999;  // 15 digits: 9,999,999,999,999.99

// Converts one stored value at a time into the form both export formats can write.
// read_export_value first asks the library whether the value is null, then picks the library call
// for the column's type and formats the result with the helpers here. Types are compared by
// absolute value, so a negative code is read like its positive one. A call that reports failure,
// or a type with no case, ends as a null marked unreadable.
int type_code(int type) { return type < 0 ? -type : type; }

// Appends n in decimal with at least `width` digits.
void append_digits(uint64_t n, int width, std::string* out) {
  char text[24];
  auto end = std::to_chars(text, text + sizeof text, n).ptr;
  for (int pad = width - static_cast<int>(end - text); pad > 0; --pad) *out += '0';
  out->append(text, end);
}

// The text as the value's: the row's own bytes when they are plain ASCII, else their UTF-8 form.
void set_text(std::string_view bytes, ExportValue* out) {
  out->kind = ValueKind::kText;
  if (is_plain_ascii(bytes)) {
    out->text = bytes;
    return;
  }
  out->storage.clear();
  append_utf8_from_dos(bytes, &out->storage);
  out->text = out->storage;
}

void set_iso_date(int32_t year, int32_t month, int32_t day, ExportValue* out) {
  std::string& s = out->storage;
  s.clear();
  if (year < 0 || year > 9999) s += year < 0 ? '-' : '+';
  append_digits(static_cast<uint64_t>(year < 0 ? -static_cast<int64_t>(year) : year), 4, &s);
  s += '-';
  append_digits(static_cast<uint64_t>(month), 2, &s);
  s += '-';
  append_digits(static_cast<uint64_t>(day), 2, &s);
  out->kind = ValueKind::kText;
  out->text = s;
}

void set_time(int32_t hour, int32_t minute, int32_t second, ExportValue* out) {
  std::string& s = out->storage;
  s.clear();
  append_digits(static_cast<uint64_t>(hour), 2, &s);
  s += ':';
  append_digits(static_cast<uint64_t>(minute), 2, &s);
  s += ':';
  append_digits(static_cast<uint64_t>(second), 2, &s);
  out->kind = ValueKind::kText;
  out->text = s;
}

// A 4-byte REAL is held as the double of its shortest decimal, which is what the value says.
void set_real(double value, bool single, ExportValue* out) {
  out->kind = ValueKind::kReal;
  out->single = single;
  out->real = value;
  if (!single) return;
  char text[64];
  auto result = std::to_chars(text, text + sizeof text - 1, static_cast<float>(value));
  *result.ptr = '\0';
  out->real = std::strtod(text, nullptr);
}

}  // namespace

const char* sqlite_type_of(int type) {
  switch (type_code(type)) {
    case kTypeInteger: return "INTEGER";
    case kTypeReal:
    case kTypeDouble:
    case kTypeDollar: return "REAL";
    case kTypeDate: return "DATE";
    case kTypeTime: return "TIME";
    default: return "TEXT";
  }
}

bool dollar_as_real(int64_t hundredths, double* amount) {
  if (hundredths > kLargestRealHundredths || hundredths < -kLargestRealHundredths) return false;
  // Both numbers are exact in a double and the division rounds once: the nearest double to the
  // amount, which SQLite's 15 significant digits show as written.
  *amount = static_cast<double>(hundredths) / 100.0;
  return true;
}

void append_value_text(const ExportValue& value, std::string* out) {
  char text[64];
  switch (value.kind) {
    case ValueKind::kNull: break;
    case ValueKind::kInteger: out->append(text, std::to_chars(text, text + sizeof text, value.integer).ptr); break;
    case ValueKind::kReal: {
      auto end = value.single ? std::to_chars(text, text + sizeof text, static_cast<float>(value.real)).ptr
                              : std::to_chars(text, text + sizeof text, value.real).ptr;
      out->append(text, end);
      break;
    }
    case ValueKind::kDollar: {
      const uint64_t magnitude = value.integer < 0 ? 0 - static_cast<uint64_t>(value.integer)
                                                   : static_cast<uint64_t>(value.integer);
      if (value.integer < 0) *out += '-';
      append_digits(magnitude / 100, 1, out);
      *out += '.';
      append_digits(magnitude % 100, 2, out);
      break;
    }
    case ValueKind::kText: out->append(value.text); break;
  }
}

void read_export_value(DbHandle* db, const void* row, int32_t row_bytes, const ColumnListEntry& column,
                       ExportValue* out) {
  out->kind = ValueKind::kNull;
  out->unreadable = false;
  out->text = {};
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
      if ((ok = Vqdate(db, row, row_bytes, &column, &y, &m, &d) == 1)) set_iso_date(y, m, d, out);
      break;
    }
    case kTypeTime: {
      int32_t h = 0, m = 0, s = 0;
      if ((ok = Vqtime(db, row, row_bytes, &column, &h, &m, &s) == 1)) set_time(h, m, s, out);
      break;
    }
    case kTypeDollar: {
      int64_t hundredths = 0;
      if ((ok = Vqdollar(row, row_bytes, &column, &hundredths) == 1)) {
        out->kind = ValueKind::kDollar;
        out->integer = hundredths;
      }
      break;
    }
    case kTypeNote: {
      const char* text = nullptr;
      int32_t length = 0;
      if ((ok = Vqnote(row, row_bytes, &column, &text, &length) == 1))
        set_text(std::string_view(text, static_cast<size_t>(length)), out);
      break;
    }
    case kTypeText: {
      // The stored characters without their trailing blanks, NULs included.
      out->raw.resize(static_cast<size_t>(column.length > 0 ? column.length : 0) + 1);
      const int32_t size = static_cast<int32_t>(out->raw.size());
      const int32_t n = Vqtext(db, row, row_bytes, &column, out->raw.data(), size);
      if ((ok = n >= 0 && n < size)) set_text(std::string_view(out->raw.data(), static_cast<size_t>(n)), out);
      break;
    }
    default:
      break;
  }
  if (!ok) {
    out->kind = ValueKind::kNull;
    out->text = {};
    out->unreadable = true;
  }
}
