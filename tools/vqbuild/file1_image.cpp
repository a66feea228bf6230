// tools/vqbuild/file1_image.cpp: the dictionary file, kind 1 and kind 2.
// Kind 1, as the section writer lays it out (offsets one-based):
//   section 0  offset 1     length 56     header
//   (bytes 56-136: the 80 table lock bytes and the open lock byte, zero)
//   section 1  offset 138   length 960    table counters, zero
//   section 2  offset 1098  length 120    StoredSettings (length 0 when the settings are absent)
//   section 3  offset 1218  length 0
//   section 4  offset 1218  tables x size4    per-table extension array (zero)
//   section 5  after 4      columns x size5   per-column extension array (zero)
//   section 6  after 5      tables x 42       table directory
//   section 7  after 6      columns x 18      column directory
// Header: int16 -201, 8 offsets, 8 lengths, owner (scrambled), int32 File 2 end, int32 File 3 size
// in bytes, int16 tables, int16 columns, int16 2048.
// Kind 2: block A (sizes, owner, date picture columns, the table directory in arrays of 40),
// block B (400 column names), block C (positions, types, lengths, index roots of 400 columns).
#include <cctype>
#include <cstring>

#include "dblib/storage/file1/scramble.h"
#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/le_bytes.h"

using dblib::scramble_name;

namespace {

constexpr int kHeaderBytes = 56;
constexpr int kSection1Offset = 138, kSection1Bytes = 960;
constexpr int kSection2Offset = 1098, kSettingsBytes = 120;
constexpr int kSection3Offset = 1218;
constexpr int kTableDefBytes = 42, kColumnDefBytes = 18;
constexpr int kBlockBytes = 3200;

void put_scrambled(uint8_t* p, const std::string& name) {
  uint8_t plain[8];
  put_name8(plain, name.data(), name.size());
  scramble_name(p, plain);
}

void put_chars(uint8_t* p, size_t n, const std::string& s) {
  std::memset(p, ' ', n);
  std::memcpy(p, s.data(), s.size() < n ? s.size() : n);
}

void put_settings(uint8_t* p, const SettingsSpec& s) {
  for (int i = 0; i < 4; ++i) put_le16(p + 2 * i, s.option_flags[i]);
  float tol = s.compare_tolerance;
  std::memcpy(p + 8, &tol, 4);
  for (int i = 0; i < 6; ++i) put_le16(p + 12 + 2 * i, static_cast<unsigned char>(s.special_chars[i]));
  std::memcpy(p + 24, s.null_text, 4);
  put_chars(p + 28, 30, s.date_format);
  put_le16(p + 58, s.day_pos);
  put_le16(p + 60, s.month_pos);
  put_le16(p + 62, s.year_pos);
  put_chars(p + 64, 20, s.time_format);
  put_le16(p + 84, s.hour_pos);
  put_le16(p + 86, s.minute_pos);
  put_le16(p + 88, s.second_pos);
  put_chars(p + 90, 4, s.currency_symbol);
  for (int i = 0; i < 4; ++i) put_le16(p + 94 + 2 * i, s.currency_words[i]);
  put_le16(p + 102, s.stored_option);
  put_le16(p + 104, 2048);
}

int count_columns(const DatabaseSpec& db) {
  int n = 0;
  for (const TableSpec& t : db.tables) n += static_cast<int>(t.columns.size());
  return n;
}

int32_t live_rows(const TableSpec& t) {
  if (t.has_row_count) return t.row_count;
  if (t.is_view) return -1;
  int32_t n = 0;
  for (uint8_t d : t.rows.deleted) n += d ? 0 : 1;
  return n;
}

void build_kind1(const DatabaseSpec& db, FileImages* images) {
  const int tables = static_cast<int>(db.tables.size());
  const int columns = count_columns(db);
  if (tables > 80) fail_at(0, "a database holds at most 80 tables, this one " + std::to_string(tables));
  if (columns > 800) fail_at(0, "a database holds at most 800 columns, this one " + std::to_string(columns));
  int32_t offset[8], length[8];
  offset[0] = 1, length[0] = kHeaderBytes;
  offset[1] = kSection1Offset, length[1] = kSection1Bytes;
  offset[2] = kSection2Offset, length[2] = db.settings.absent ? 0 : kSettingsBytes;
  offset[3] = kSection3Offset, length[3] = 0;
  offset[4] = kSection3Offset, length[4] = tables * db.table_ext_size;
  offset[5] = offset[4] + length[4], length[5] = columns * db.column_ext_size;
  offset[6] = offset[5] + length[5], length[6] = tables * kTableDefBytes;
  offset[7] = offset[6] + length[6], length[7] = columns * kColumnDefBytes;
  int32_t file_bytes = offset[7] - 1 + length[7];
  for (int s = 0; s < 8; ++s)
    if (offset[s] > 32767 || length[s] > 32767)
      fail_at(0, "section " + std::to_string(s) + " of the dictionary passes the 16-bit offsets and lengths");

  std::vector<uint8_t>& f1 = images->file1;
  f1.assign(static_cast<size_t>(file_bytes), 0);
  uint8_t* h = f1.data();
  put_le16(h, -201);
  for (int i = 0; i < 8; ++i) {
    put_le16(h + 2 + 2 * i, offset[i]);
    put_le16(h + 18 + 2 * i, length[i]);
  }
  put_scrambled(h + 34, db.owner);
  put_le32(h + 42, images->file2_end);
  put_le32(h + 46, static_cast<int32_t>(images->file3.size()));
  put_le16(h + 50, tables);
  put_le16(h + 52, columns);
  put_le16(h + 54, 2048);
  put_settings(f1.data() + kSection2Offset - 1, db.settings);

  uint8_t* td = f1.data() + offset[6] - 1;
  uint8_t* cd = f1.data() + offset[7] - 1;
  int first_column = 1;
  for (const TableSpec& t : db.tables) {
    put_name8(td, t.name.data(), t.name.size());
    put_scrambled(td + 8, t.read_password);
    put_scrambled(td + 16, t.modify_password);
    put_le16(td + 24, t.row_words);
    put_le16(td + 26, static_cast<int32_t>(t.columns.size()));
    put_le32(td + 28, live_rows(t));
    put_le32(td + 32, t.first_row);
    put_le32(td + 36, t.last_row);
    put_le16(td + 40, first_column);
    td += kTableDefBytes;
    for (const ColumnSpec& c : t.columns) {
      put_name8(cd, c.name.data(), c.name.size());
      put_le16(cd + 8, c.position);
      put_le16(cd + 10, c.type);
      put_le16(cd + 12, c.length);
      put_le32(cd + 14, c.index_root);
      cd += kColumnDefBytes;
    }
    first_column += static_cast<int>(t.columns.size());
  }
}

int16_t picture_column(int pos) { return static_cast<int16_t>(pos >= 1 && pos <= 3 ? 3 * pos - 2 : 0); }

void build_kind2(const DatabaseSpec& db, FileImages* images) {
  const int tables = static_cast<int>(db.tables.size());
  const int columns = count_columns(db);
  if (tables > 40) fail_at(0, "a kind-2 database holds at most 40 tables, this one " + std::to_string(tables));
  if (columns > 400) fail_at(0, "a kind-2 database holds at most 400 columns, this one " + std::to_string(columns));
  int32_t file3_pages = static_cast<int32_t>(images->file3.size() / 512) + 1;
  if (file3_pages > 32767) fail_at(0, "File 3 passes 32767 pages");
  std::vector<uint8_t>& f1 = images->file1;
  f1.assign(3 * kBlockBytes, 0);
  uint8_t* a = f1.data();
  uint8_t* b = a + kBlockBytes;
  uint8_t* c = b + kBlockBytes;
  const SettingsSpec& s = db.settings;
  put_le16(a + 0, images->file2_end);
  put_le16(a + 4, file3_pages);
  put_scrambled(a + 10, db.owner);
  int year_pos = s.year_pos > 10 ? s.year_pos - 10 : s.year_pos;
  put_le16(a + 18, picture_column(year_pos));
  put_le16(a + 20, picture_column(s.month_pos));
  put_le16(a + 22, picture_column(s.day_pos));
  std::string upper;
  for (char ch : s.date_format) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
  put_le16(a + 1708, upper.find("YYYY") != std::string::npos || s.year_pos > 10 ? 4 : 2);
  put_le16(a + 1710, upper.find("MMM") != std::string::npos ? 3 : 2);
  put_le16(a + 984, tables);
  put_le16(a + 1706, columns);
  int col = 0;
  for (int i = 0; i < tables; ++i) {
    const TableSpec& t = db.tables[i];
    put_name8(a + 24 + 8 * i, t.name.data(), t.name.size());
    put_scrambled(a + 344 + 8 * i, t.read_password);
    put_scrambled(a + 664 + 8 * i, t.modify_password);
    put_le16(a + 986 + 2 * i, t.row_words);
    put_le16(a + 1066 + 2 * i, static_cast<int32_t>(t.columns.size()));
    put_le32(a + 1146 + 4 * i, live_rows(t));
    put_le32(a + 1306 + 4 * i, t.first_row);
    put_le32(a + 1466 + 4 * i, t.last_row);
    put_le16(a + 1626 + 2 * i, col + 1);
    for (const ColumnSpec& cs : t.columns) {
      put_name8(b + 8 * col, cs.name.data(), cs.name.size());
      put_le16(c + 2 * col, cs.position);
      put_le16(c + 800 + 2 * col, cs.type);
      put_le16(c + 1600 + 2 * col, cs.length);
      if (cs.index_root > 32767) fail_at(cs.line, "index root of column " + cs.name + " passes page 32767");
      put_le16(c + 2400 + 2 * col, cs.index_root);
      ++col;
    }
  }
}

}  // namespace

void build_file1(const DatabaseSpec& db, FileImages* images) {
  if (db.kind == 2) build_kind2(db, images);
  else build_kind1(db, images);
}
