// tools/vqbuild/file1_image.cpp: the dictionary file, kind 1 and kind 2, written with the library's
// own format (dblib/storage/file1/file1_format.h holds every offset and the section layout).
// Kind 1: header, lock bytes (zero), table counters (zero), the stored settings (section 2 of
// length 0 when the settings are absent, its bytes written all the same), the extension arrays
// (zero), the table and column directories. Kind 2: blocks A, B and C.
#include <cctype>
#include <cstring>

#include "dblib/storage/file1/file1_format.h"
#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/le_bytes.h"

using namespace dblib;

namespace {

// A name as File 1 stores it: at most 8 characters, blank-padded.
void put_name(char* out, const std::string& name) {
  put_name8(reinterpret_cast<uint8_t*>(out), name.data(), name.size());
}
void put_name(uint8_t* out, const std::string& name) { put_name8(out, name.data(), name.size()); }

void put_chars(char* p, size_t n, const std::string& s) {
  std::memset(p, ' ', n);
  std::memcpy(p, s.data(), s.size() < n ? s.size() : n);
}

StoredSettingsRecord settings_record(const SettingsSpec& s) {
  StoredSettingsRecord r;
  std::memset(&r, 0, sizeof r);
  for (int i = 0; i < 4; ++i) r.option_flags[i] = s.option_flags[i];
  r.compare_tolerance = s.compare_tolerance;
  for (int i = 0; i < 6; ++i) r.special_chars[i] = static_cast<unsigned char>(s.special_chars[i]);
  std::memcpy(r.null_text, s.null_text, 4);
  put_chars(r.date_format, sizeof r.date_format, s.date_format);
  r.day_pos = s.day_pos;
  r.month_pos = s.month_pos;
  r.year_pos = s.year_pos;
  put_chars(r.time_format, sizeof r.time_format, s.time_format);
  r.hour_pos = s.hour_pos;
  r.minute_pos = s.minute_pos;
  r.second_pos = s.second_pos;
  put_chars(r.currency_symbol, sizeof r.currency_symbol, s.currency_symbol);
  for (int i = 0; i < 4; ++i) r.currency_words[i] = s.currency_words[i];
  r.stored_option = s.stored_option;
  r.marker = kHeaderMarker;
  return r;
}

int count_columns(const DatabaseSpec& db) {
  int n = 0;
  for (const TableSpec& t : db.tables) n += static_cast<int>(t.columns.size());
  return n;
}

// An explicit row count wins over everything, even for a view. Otherwise a view gets -1, and a
// table gets the number of rows not marked deleted: flags 0, 1, 0 give 2.
int32_t live_rows(const TableSpec& t) {
  if (t.has_row_count) return t.row_count;
  if (t.is_view) return -1;
  int32_t n = 0;
  for (uint8_t d : t.rows.deleted) n += d ? 0 : 1;
  return n;
}

TableEntry table_entry(const TableSpec& t, int first_column) {
  TableEntry e;
  put_name(e.name, t.name);
  put_name(e.read_password, t.read_password);
  put_name(e.modify_password, t.modify_password);
  e.row_words = t.row_words;
  e.column_count = static_cast<int16_t>(t.columns.size());
  e.row_count = live_rows(t);
  e.first_row = t.first_row;
  e.last_row = t.last_row;
  e.first_column = static_cast<int16_t>(first_column);
  return e;
}

ColumnEntry column_entry(const ColumnSpec& c) {
  ColumnEntry e;
  put_name(e.name, c.name);
  e.position = c.position;
  e.type = static_cast<int16_t>(c.type);
  e.length = static_cast<int16_t>(c.length);
  e.index_root = c.index_root;
  return e;
}

void build_kind1(const DatabaseSpec& db, FileImages* images) {
  const int tables = static_cast<int>(db.tables.size());
  const int columns = count_columns(db);
  if (tables > kMaxTables)
    fail_at(0, "a database holds at most 80 tables, this one " + std::to_string(tables));
  if (columns > kMaxColumns)
    fail_at(0, "a database holds at most 800 columns, this one " + std::to_string(columns));
  const SectionLayout layout = lay_out_sections(tables, columns, db.table_ext_size, db.column_ext_size,
                                                db.settings.absent ? 0 : kSettingsBytes);
  for (int s = 0; s < 8; ++s)
    if (layout.offset[s] > INT16_MAX || layout.length[s] > INT16_MAX)
      fail_at(0, "section " + std::to_string(s) + " of the dictionary passes the 16-bit offsets and lengths");
  int32_t file_bytes = layout.offset[7] - 1 + layout.length[7];

  std::vector<uint8_t>& f1 = images->file1;
  f1.assign(static_cast<size_t>(file_bytes), 0);
  File1Header h;
  h.signature = kHeaderSignature;
  for (int s = 0; s < 8; ++s) {
    h.offset[s] = static_cast<int16_t>(layout.offset[s]);
    h.length[s] = static_cast<int16_t>(layout.length[s]);
  }
  put_name(h.owner, db.owner);
  h.file2_end = images->file2_end;
  h.file3_size = static_cast<int32_t>(images->file3.size());
  h.table_count = static_cast<int16_t>(tables);
  h.column_count = static_cast<int16_t>(columns);
  h.marker = kHeaderMarker;
  encode_file1_header(h, f1.data());
  encode_stored_settings(settings_record(db.settings), f1.data() + kSection2Offset - 1);

  uint8_t* td = f1.data() + layout.offset[6] - 1;
  uint8_t* cd = f1.data() + layout.offset[7] - 1;
  int first_column = 1;
  for (const TableSpec& t : db.tables) {
    encode_table_entry(table_entry(t, first_column), td);
    td += kTableRecordBytes;
    for (const ColumnSpec& c : t.columns) {
      encode_column_entry(column_entry(c), cd);
      cd += kColumnRecordBytes;
    }
    first_column += static_cast<int>(t.columns.size());
  }
}

// Turns the place of a date part into its starting column, in steps of three: 1, 2, 3 give 1, 4,
// 7. Any other place gives 0.
int16_t picture_column(int pos) { return static_cast<int16_t>(pos >= 1 && pos <= 3 ? 3 * pos - 2 : 0); }

void build_kind2(const DatabaseSpec& db, FileImages* images) {
  const int tables = static_cast<int>(db.tables.size());
  const int columns = count_columns(db);
  if (tables > kMaxTablesKind2)
    fail_at(0, "a kind-2 database holds at most 40 tables, this one " + std::to_string(tables));
  if (columns > kMaxColumnsKind2)
    fail_at(0, "a kind-2 database holds at most 400 columns, this one " + std::to_string(columns));
  int32_t file3_pages = static_cast<int32_t>(images->file3.size() / 512) + 1;
  if (file3_pages > 32767) fail_at(0, "File 3 passes 32767 pages");
  std::vector<uint8_t>& f1 = images->file1;
  f1.assign(3 * kFile1BlockBytes, 0);
  uint8_t* a = f1.data();
  uint8_t* b = a + kFile1BlockBytes;
  uint8_t* c = b + kFile1BlockBytes;
  const SettingsSpec& s = db.settings;
  std::string upper;
  for (char ch : s.date_format) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
  Kind2Header h;
  h.file2_size = static_cast<int16_t>(images->file2_end);
  h.file3_pages = static_cast<int16_t>(file3_pages);
  put_name(h.owner, db.owner);
  h.year_column = picture_column(s.year_pos > 10 ? s.year_pos - 10 : s.year_pos);
  h.month_column = picture_column(s.month_pos);
  h.day_column = picture_column(s.day_pos);
  h.table_count = static_cast<int16_t>(tables);
  h.column_count = static_cast<int16_t>(columns);
  h.year_form = upper.find("YYYY") != std::string::npos || s.year_pos > 10 ? 4 : 2;
  h.month_form = upper.find("MMM") != std::string::npos ? 3 : 2;
  encode_kind2_header(h, a);
  int col = 0;
  for (int i = 0; i < tables; ++i) {
    const TableSpec& t = db.tables[i];
    encode_kind2_table(table_entry(t, col + 1), i, a);
    for (const ColumnSpec& cs : t.columns) {
      if (cs.index_root > 32767) fail_at(cs.line, "index root of column " + cs.name + " passes page 32767");
      encode_kind2_column(column_entry(cs), col, b, c);
      ++col;
    }
  }
}

}  // namespace

// Any kind other than 2 is built as kind 1. Whatever file1 held before is replaced.
void build_file1(const DatabaseSpec& db, FileImages* images) {
  if (db.kind == 2) build_kind2(db, images);
  else build_kind1(db, images);
}
