// tools/vqbuild/row_encoder.cpp: column positions and stored rows.
// A row starts zero-filled with the areas of TEXT columns blank-filled; every value is then
// written by the library's conversion, by the "null" word, by raw hex bytes, or (NOTE) as a note
// text behind the fixed part at an even offset, its two words giving the one-based word offset
// and the length.
#include "tools/vqbuild/row_encoder.h"

#include <cctype>
#include <cstring>

#include "dblib/base/null_value.h"
#include "dblib/base/text_to_value.h"
#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/le_bytes.h"
#include "tools/vqbuild/value_errors.h"

namespace {

// Reads the digits in pairs, in either case, so "1aF0" gives 0x1A and 0xF0. An odd number of
// digits or a character that is no hex digit gives false, and *out may then hold the bytes read so
// far. An empty string is valid and gives no bytes.
bool hex_value(const std::string& s, std::vector<uint8_t>* out) {
  out->clear();
  if (s.size() % 2 != 0) return false;
  for (size_t i = 0; i < s.size(); i += 2) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[i + k];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out->push_back(static_cast<uint8_t>(v));
  }
  return true;
}

// dst must have room for n + 1 bytes: the zero fill covers one more than the copy can reach, so
// the text stays terminated even when src is cut at n.
void set_text(char* dst, size_t n, const char* src, size_t len) {
  std::memset(dst, 0, n + 1);
  std::memcpy(dst, src, len < n ? len : n);
}

}  // namespace

int value_width(int type, int length) {
  switch (type) {
    case 1: case 2: case 4: case 5: case 8: return 4;
    case 6: case 7: return 8;
    // An odd length goes up to the next even one, so 5 takes 6 bytes, and lengths 1 to 3 take 4.
    // Even widths keep each column on a word boundary, and four bytes leave room for the null
    // pattern that encode_value() may write.
    case 3: {
      int w = (length + 1) & ~1;
      return w < 4 ? 4 : w;
    }
    default: return 0;
  }
}

// p is the one-based word where the next column starts. INTEGER, TEXT 5 and a type 7 column get
// positions 1, 3 and 6; p ends at 10, which makes 9 words and fixed_bytes 18.
void layout_table(TableSpec* t, int kind) {
  int p = 1, notes = 0;
  for (ColumnSpec& c : t->columns) {
    c.position = static_cast<int16_t>(p);
    p += value_width(c.type, c.length) / 2;
    if (c.type == 8) ++notes;
  }
  t->fixed_bytes = (p - 1) * 2;
  t->note_columns = notes;
  t->row_words = static_cast<int16_t>(notes > 0 ? 2047 + notes : p - 1);
  // Only the fixed part can be checked here. encode() tests the same limit again once the notes of
  // a row are known.
  int max = kind == 2 ? kMaxRowBytesKind2 : kMaxRowBytesKind1;
  if (t->fixed_bytes > max)
    fail_at(t->line, "rows of table " + t->name + " take " + std::to_string(t->fixed_bytes) +
                         " bytes, more than the " + std::to_string(max) + " a row may have");
}

LibSettings conversion_settings(const DatabaseSpec& db) {
  LibSettings settings;
  // Fields not assigned below stay zero.
  std::memset(&settings, 0, sizeof settings);
  LibSettings* s = &settings;
  const SettingsSpec& in = db.settings;
  std::memcpy(s->user_name, "NONE    ", 8);
  s->rule_checking = 0;
  for (int i = 0; i < 4; ++i) s->option_flags[i] = in.option_flags[i];
  s->compare_tolerance = in.compare_tolerance;
  for (int i = 0; i < 6; ++i) s->special_chars[i] = static_cast<unsigned char>(in.special_chars[i]);
  set_text(s->null_text, 4, in.null_text, 4);
  set_text(s->date_format, 30, in.date_format.data(), in.date_format.size());
  s->day_pos = in.day_pos;
  s->month_pos = in.month_pos;
  s->year_pos = in.year_pos;
  // For kind 2 a year position above 10 is stored less 10, so 13 becomes 3; 10 and below stay as
  // they are.
  if (db.kind == 2 && s->year_pos > 10) s->year_pos = static_cast<int16_t>(s->year_pos - 10);
  set_text(s->time_format, 20, in.time_format.data(), in.time_format.size());
  s->hour_pos = in.hour_pos;
  s->minute_pos = in.minute_pos;
  s->second_pos = in.second_pos;
  // A shorter symbol is filled up with blanks to four characters before it is stored.
  char currency[4] = {' ', ' ', ' ', ' '};
  std::memcpy(currency, in.currency_symbol.data(), in.currency_symbol.size());
  set_text(s->currency_symbol, 4, currency, 4);
  for (int i = 0; i < 4; ++i) s->currency_words[i] = in.currency_words[i];
  s->decimal_char = '.';
  s->thousands_char = ',';
  return settings;
}

// start, length and deleted run in parallel, one entry a row. start must be taken before the bytes
// are added, or it would point behind the row. length has 16 bits, so callers check the row limit
// first.
void append_stored_row(const std::vector<uint8_t>& data, bool deleted, EncodedRows* rows) {
  rows->start.push_back(static_cast<uint32_t>(rows->bytes.size()));
  rows->length.push_back(static_cast<uint16_t>(data.size()));
  rows->deleted.push_back(deleted ? 1 : 0);
  rows->bytes.insert(rows->bytes.end(), data.begin(), data.end());
}

bool is_iso_date(std::string_view t) {
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  for (size_t i = 0; i < t.size(); ++i)
    if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  return true;
}

bool is_iso_time(std::string_view t) {
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
  for (size_t i = 0; i < t.size(); ++i)
    if (i != 2 && i != 5 && !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  return true;
}

RowEncoder::RowEncoder(const TableSpec& table, int kind, const LibSettings& settings)
    : table_(table), kind_(kind), settings_(settings), iso_settings_(settings) {
  // A four-digit year first, then month and day; for kind 2 the year's place is plain 1.
  set_text(iso_settings_.date_format, 30, "YYYY-MM-DD", 10);
  iso_settings_.year_pos = static_cast<int16_t>(kind == 2 ? 1 : 11);
  iso_settings_.month_pos = 2;
  iso_settings_.day_pos = 3;
  set_text(iso_settings_.time_format, 20, "HH:MM:SS", 8);
  iso_settings_.hour_pos = 1;
  iso_settings_.minute_pos = 2;
  iso_settings_.second_pos = 3;
  blank_row_.assign(static_cast<size_t>(table_.fixed_bytes), 0);
  for (const ColumnSpec& c : table_.columns)
    if (c.type == 3) std::memset(blank_row_.data() + 2 * c.position - 2, ' ', static_cast<size_t>(value_width(3, c.length)));
}

void RowEncoder::fail(int line, const RowSource& source, const std::string& what) const {
  std::string where;
  if (!source.file.empty()) where = std::string(source.file) + " line " + std::to_string(source.csv_line) + ": ";
  fail_at(line, where + what);
}

const std::vector<uint8_t>& RowEncoder::encode(const std::vector<ValueText>& values, int line) {
  views_.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i) views_[i] = FieldView{values[i].text, values[i].quoted};
  return encode(views_.data(), views_.size(), line, RowSource());
}

const std::vector<uint8_t>& RowEncoder::encode(const FieldView* values, size_t value_count, int line,
                                               const RowSource& source) {
  if (value_count > table_.columns.size())
    fail(line, source, "row has " + std::to_string(value_count) + " values but table " + table_.name + " has " +
                           std::to_string(table_.columns.size()) + " columns");
  row_.assign(blank_row_.begin(), blank_row_.end());
  for (size_t i = 0; i < table_.columns.size(); ++i)
    encode_value(table_.columns[i], i < value_count ? &values[i] : nullptr, i, line, source);
  int max = kind_ == 2 ? kMaxRowBytesKind2 : kMaxRowBytesKind1;
  if (static_cast<int>(row_.size()) > max)
    fail(line, source, "row takes " + std::to_string(row_.size()) + " bytes, more than the " + std::to_string(max) +
                           " a row may have");
  return row_;
}

void RowEncoder::encode_value(const ColumnSpec& c, const FieldView* v, size_t index, int line,
                              const RowSource& source) {
  auto fail_value = [&](const std::string& what) {
    fail(line, source, "value " + std::to_string(index + 1) + " (" + c.name + "): " + what);
  };
  static const FieldView kEmpty;
  if (v == nullptr) v = &kEmpty;
  const std::string_view text = v->text;
  uint8_t* area = row_.data() + 2 * c.position - 2;
  const int width = value_width(c.type, c.length);
  if (!v->quoted && (text == "null" || (text.empty() && c.type == 8 && !source.file.empty()))) {
    put_le32(area, dblib::kNullPattern);
    return;
  }
  if (!v->quoted && text.substr(0, 4) == "hex:") {
    std::vector<uint8_t> bytes;
    if (!hex_value(std::string(text.substr(4)), &bytes)) fail_value("bad hex bytes \"" + std::string(text) + "\"");
    if (c.type == 8) {
      note_.assign(bytes.begin(), bytes.end());
    } else {
      if (static_cast<int>(bytes.size()) > width)
        fail_value(std::to_string(bytes.size()) + " bytes do not fit the value's " + std::to_string(width));
      std::memcpy(area, bytes.data(), bytes.size());
      return;
    }
  } else if (c.type == 8) {
    text_.assign(text);
    if (!text_.empty() && dblib::is_null_text(settings_, text_.c_str())) {
      put_le32(area, dblib::kNullPattern);
      return;
    }
    note_.assign(text_.size() + 8, 0);
    int length = static_cast<int>(text_.size());
    if (length > 0 && dblib::text_to_value(settings_, kind_, text_.c_str(), note_.data(), 8, &length) != 0)
      fail_value("cannot store \"" + text_ + "\" as NOTE");
    note_.resize(static_cast<size_t>(length));
  } else if (c.type == 3) {
    if (v->quoted && text.empty()) return;  // the blanks already there
    size_t trimmed = text.find_last_not_of(' ');
    trimmed = trimmed == std::string_view::npos ? 0 : trimmed + 1;
    if (static_cast<int>(trimmed) > c.length)
      fail_value("\"" + std::string(text) + "\" is longer than the column's " + std::to_string(c.length) + " characters");
    text_.assign(text);
    int length = c.length;
    if (dblib::text_to_value(settings_, kind_, text_.c_str(), area, 3, &length) != 0)
      fail_value("cannot store \"" + text_ + "\" as TEXT");
    return;
  } else {
    size_t trimmed = text.find_last_not_of(' ');
    trimmed = trimmed == std::string_view::npos ? 0 : trimmed + 1;
    if (c.type == 1 && trimmed > 12) fail_value("\"" + std::string(text) + "\" has more than 12 characters for an INTEGER");
    if (trimmed > 30) fail_value("\"" + std::string(text) + "\" has more than the 30 characters a value may have");
    // A date or time in ISO 8601 form is read by the ISO pictures; a negative year is one BC.
    const bool iso = (c.type == kTypeDate && is_iso_date(text)) || (c.type == kTypeTime && is_iso_time(text));
    const LibSettings& settings = iso ? iso_settings_ : settings_;
    if (iso && text[0] == '-') text_.assign(text.substr(1)).append("BC");
    else text_.assign(text);
    uint8_t out[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int length = static_cast<int>(text_.size());
    int rc = dblib::text_to_value(settings, kind_, text_.c_str(), out, c.type, &length);
    if (rc != 0) fail_value(conversion_failure(settings, kind_, c.type, std::string(text), rc));
    std::memcpy(area, out, static_cast<size_t>(width));
    return;
  }
  // A note: behind the fixed part (and the notes before it), at an even offset.
  if (kind_ == 2) fail_value("a kind-2 database has no NOTE values");
  size_t offset = row_.size();
  if (offset % 2 != 0) row_.push_back(0), ++offset;
  if (note_.size() > 0x7FFF) fail_value("note too long");
  area = row_.data() + 2 * c.position - 2;
  put_le16(area, static_cast<int32_t>(offset / 2 + 1));
  put_le16(area + 2, static_cast<int32_t>(note_.size()));
  row_.insert(row_.end(), note_.begin(), note_.end());
  if (row_.size() % 2 != 0) row_.push_back(0);
}
