// dblib/storage/file1/file1_sections.cpp: reading and writing the sections of a kind-1 File 1.
//
// Header (section 0, bytes 0-55, little-endian):
//    0 int16      signature, -201
//    2 8 x int16  section offsets, one-based (a section at byte n has offset n + 1)
//   18 8 x int16  section lengths in bytes
//   34 8 bytes    owner name, scrambled
//   42 int32      File 2 end
//   46 int32      File 3 size in bytes
//   50 int16      number of tables
//   52 int16      number of columns
//   54 int16      2048 (written, not read)
// Bytes 56-135 are the table lock bytes and byte 136 the open lock byte: locked, never read.
//
// Sections as the writer lays them out: 0 at 1 (56 bytes), 1 at 138 (960 bytes of lock
// counters), 2 at 1098 (120 bytes of stored settings), 3 at 1218 (empty), 4 the per-table
// extension array, 5 the per-column extension array, 6 the table directory (42-byte records),
// 7 the column directory (18-byte records). Readers always go by the file's own section table.
//
// Guarantees:
//   1. Every count, offset and length taken from the file is checked against the file's real
//      size, the section's record size and the directory limits before it is used; a file that
//      fails a check is reported as unreadable (kLoadReadFailed), never read out of bounds.
//   2. Loading the settings updates both the handle's copy and the library-wide settings; the
//      four text fields lose their trailing blanks in both.
//   3. The writer never writes the settings section, and writes the extension sections only when
//      they are non-empty.
#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/file1/scramble.h"
#include "dblib/storage/files/db_files.h"
#include "platform/platform.h"

namespace dblib {

namespace {

constexpr int16_t kHeaderMarker = 2048;

// The header as read, before any of it is put into the handle.
struct HeaderRecord {
  int16_t offset[8];
  int16_t length[8];
  char owner[8];
  int32_t file2_end;
  int32_t file3_size;
  int16_t table_count;
  int16_t column_count;
};

struct Layout {
  int16_t offset[8];
  int16_t length[8];
};

// True when the section [offset - 1, offset - 1 + length) lies inside a file of file_size bytes.
bool section_fits(int16_t offset, int16_t length, int64_t file_size) {
  if (length < 0) return false;
  if (length == 0) return true;
  if (offset < 1) return false;
  return static_cast<int64_t>(offset) - 1 + length <= file_size;
}

int read_header_record(DbHandle* db, HeaderRecord* out) {
  int64_t file_size = plat_handle_size(db->file1);
  uint8_t p[kHeaderBytes];
  if (file_size < kHeaderBytes || !read_at(db->file1, 0, p, kHeaderBytes)) return kLoadReadFailed;
  int16_t signature = get_le16(p);
  if (signature != kHeaderSignature) return kLoadBadSignature;
  for (int s = 0; s < 8; ++s) {
    out->offset[s] = get_le16(p + 2 + 2 * s);
    out->length[s] = get_le16(p + 18 + 2 * s);
    if (!section_fits(out->offset[s], out->length[s], file_size)) return kLoadReadFailed;
  }
  scramble_name(out->owner, p + 34);
  out->file2_end = get_le32(p + 42);
  out->file3_size = get_le32(p + 46);
  out->table_count = get_le16(p + 50);
  out->column_count = get_le16(p + 52);
  if (out->file2_end < 0 || out->file3_size < 0) return kLoadReadFailed;
  if (out->table_count < 0 || out->table_count > kMaxTables) return kLoadReadFailed;
  if (out->column_count < 0 || out->column_count > kMaxColumns) return kLoadReadFailed;
  return kLoadOk;
}

void set_lock_params(DbHandle* db, int16_t offset0, int16_t length0) {
  LockParams* lp = &db->locks->params;
  lp->lock_base = static_cast<int32_t>(offset0) + length0 - 1;
  lp->open_lock_offset = lp->lock_base + kMaxTables;
  lp->open_lock_length = 1;
  lp->table_lock_count = kMaxTables;
  lp->section1_length = kLockImageBytes;
}

// Lays the sections out as the writer does, from the current counts and element sizes.
bool compute_layout(const DbHandle* db, Layout* out) {
  int32_t len[8] = {kHeaderBytes, kLockImageBytes, kSettingsBytes, 0,
                    static_cast<int32_t>(db->table_count) * db->table_ext_size,
                    static_cast<int32_t>(db->column_count) * db->column_ext_size,
                    static_cast<int32_t>(db->table_count) * kTableRecordBytes,
                    static_cast<int32_t>(db->column_count) * kColumnRecordBytes};
  int32_t off[8];
  off[0] = 1;
  off[1] = 138;   // behind the header and the 81 lock bytes
  off[2] = off[1] + len[1];
  off[3] = off[2] + len[2];
  for (int s = 4; s < 8; ++s) off[s] = off[s - 1] + len[s - 1];
  for (int s = 0; s < 8; ++s) {
    if (len[s] < 0 || len[s] > INT16_MAX || off[s] > INT16_MAX) return false;
    out->offset[s] = static_cast<int16_t>(off[s]);
    out->length[s] = static_cast<int16_t>(len[s]);
  }
  return true;
}

void copy_text(char* dst, const uint8_t* src, int width) {
  std::memcpy(dst, src, width);
  dst[width] = '\0';
  trim_fixed(dst, width);
}

void put_text(uint8_t* dst, const char* src, int width) {
  int n = 0;
  while (n < width && src[n] != '\0') {
    dst[n] = static_cast<uint8_t>(src[n]);
    ++n;
  }
  while (n < width) dst[n++] = ' ';
}

void encode_settings(const DbSettings* s, uint8_t* p) {
  std::memset(p, 0, kSettingsBytes);
  for (int i = 0; i < 4; ++i) put_le16(p + 2 * i, s->option_flags[i]);
  float tolerance = static_cast<float>(s->compare_tolerance);
  std::memcpy(p + 8, &tolerance, 4);
  for (int i = 0; i < 6; ++i) put_le16(p + 12 + 2 * i, s->special_chars[i]);
  put_text(p + 24, s->null_text, 4);
  put_text(p + 28, s->date_format, 30);
  put_le16(p + 58, s->day_pos);
  put_le16(p + 60, s->month_pos);
  put_le16(p + 62, s->year_pos);
  put_text(p + 64, s->time_format, 20);
  put_le16(p + 84, s->hour_pos);
  put_le16(p + 86, s->minute_pos);
  put_le16(p + 88, s->second_pos);
  put_text(p + 90, s->currency_symbol, 4);
  for (int i = 0; i < 4; ++i) put_le16(p + 94 + 2 * i, s->currency_words[i]);
  put_le16(p + 102, s->stored_option);
  put_le16(p + 104, s->marker_2048);
  std::memcpy(p + 106, s->reserved, sizeof s->reserved);
}

void decode_settings(const uint8_t* p, DbSettings* s) {
  for (int i = 0; i < 4; ++i) s->option_flags[i] = get_le16(p + 2 * i);
  uint32_t bits = static_cast<uint32_t>(get_le32(p + 8));
  float tolerance;
  std::memcpy(&tolerance, &bits, 4);
  s->compare_tolerance = tolerance;
  for (int i = 0; i < 6; ++i) s->special_chars[i] = get_le16(p + 12 + 2 * i);
  copy_text(s->null_text, p + 24, 4);
  copy_text(s->date_format, p + 28, 30);
  s->day_pos = get_le16(p + 58);
  s->month_pos = get_le16(p + 60);
  s->year_pos = get_le16(p + 62);
  copy_text(s->time_format, p + 64, 20);
  s->hour_pos = get_le16(p + 84);
  s->minute_pos = get_le16(p + 86);
  s->second_pos = get_le16(p + 88);
  copy_text(s->currency_symbol, p + 90, 4);
  for (int i = 0; i < 4; ++i) s->currency_words[i] = get_le16(p + 94 + 2 * i);
  s->stored_option = get_le16(p + 102);
  s->marker_2048 = get_le16(p + 104);
  std::memcpy(s->reserved, p + 106, sizeof s->reserved);
}

// The stored settings become the library's current settings as well.
void apply_settings(const DbSettings* s) {
  LibSettings* lib = &lib_settings;
  std::memcpy(lib->option_flags, s->option_flags, sizeof lib->option_flags);
  lib->compare_tolerance = s->compare_tolerance;
  std::memcpy(lib->special_chars, s->special_chars, sizeof lib->special_chars);
  std::memcpy(lib->null_text, s->null_text, sizeof lib->null_text);
  std::memcpy(lib->date_format, s->date_format, sizeof lib->date_format);
  lib->day_pos = s->day_pos;
  lib->month_pos = s->month_pos;
  lib->year_pos = s->year_pos;
  std::memcpy(lib->time_format, s->time_format, sizeof lib->time_format);
  lib->hour_pos = s->hour_pos;
  lib->minute_pos = s->minute_pos;
  lib->second_pos = s->second_pos;
  std::memcpy(lib->currency_symbol, s->currency_symbol, sizeof lib->currency_symbol);
  std::memcpy(lib->currency_words, s->currency_words, sizeof lib->currency_words);
}

int load_settings(DbHandle* db) {
  int16_t length = db->section_length[2];
  if (length == 0) return kLoadOk;
  int64_t file_size = plat_handle_size(db->file1);
  if (!section_fits(db->section_offset[2], length, file_size)) return kLoadReadFailed;
  int count = length < kSettingsBytes ? length : kSettingsBytes;
  // Bytes beyond a short section keep the values the handle already has.
  uint8_t image[kSettingsBytes];
  encode_settings(&db->settings, image);
  if (!read_at(db->file1, db->section_offset[2] - 1, image, count)) return kLoadReadFailed;
  decode_settings(image, &db->settings);
  apply_settings(&db->settings);
  return kLoadOk;
}

int load_lock_image(DbHandle* db) {
  std::memset(db->locks->table_counters, 0, sizeof db->locks->table_counters);
  int16_t length = db->section_length[1];
  if (length == 0) return kLoadOk;
  int64_t file_size = plat_handle_size(db->file1);
  if (!section_fits(db->section_offset[1], length, file_size)) return kLoadReadFailed;
  int count = length < kLockImageBytes ? length : kLockImageBytes;
  return read_at(db->file1, db->section_offset[1] - 1, db->locks->table_counters, count)
             ? kLoadOk
             : kLoadReadFailed;
}

// Sections 4 and 5: an array of count elements of length / count bytes each, kept and written
// back but not interpreted. Anything that does not divide into elements of at least 2 bytes
// leaves no array.
int load_extension(DbHandle* db, int section, uint8_t** array, int16_t* element_size,
                   int count, int room) {
  int16_t length = db->section_length[section];
  bool usable = length >= 1 && count >= 1 && length % count == 0 && length / count >= 2;
  if (*array != nullptr) {
    lib_free(*array);
    *array = nullptr;
  }
  *element_size = 0;
  if (!usable) return kLoadOk;
  int64_t file_size = plat_handle_size(db->file1);
  if (!section_fits(db->section_offset[section], length, file_size)) return kLoadReadFailed;
  int size = length / count;
  int slots = count > room ? count : room;
  uint8_t* block = static_cast<uint8_t*>(lib_alloc(static_cast<size_t>(slots) * size));
  std::memset(block, 0, static_cast<size_t>(slots) * size);
  if (!read_at(db->file1, db->section_offset[section] - 1, block, length)) {
    lib_free(block);
    return kLoadReadFailed;
  }
  *array = block;
  *element_size = static_cast<int16_t>(size);
  return kLoadOk;
}

// Reads count records of record_bytes from a section through the caller's buffer and hands
// each to decode(index, record). Returns a load result.
template <typename Decode>
int load_records(DbHandle* db, int section, int count, int record_bytes, uint8_t* buf,
                 int buf_size, Decode decode) {
  int64_t file_size = plat_handle_size(db->file1);
  int16_t offset = db->section_offset[section];
  int16_t length = db->section_length[section];
  if (static_cast<int32_t>(count) * record_bytes > length) return kLoadReadFailed;
  if (!section_fits(offset, length, file_size)) return kLoadReadFailed;
  int per_chunk = buf_size / record_bytes;
  int done = 0;
  while (done < count) {
    int n = count - done < per_chunk ? count - done : per_chunk;
    int64_t pos = static_cast<int64_t>(offset) - 1 + static_cast<int64_t>(done) * record_bytes;
    if (!read_at(db->file1, pos, buf, n * record_bytes)) return kLoadReadFailed;
    for (int i = 0; i < n; ++i) decode(done + i, buf + i * record_bytes);
    done += n;
  }
  return kLoadOk;
}

template <typename Encode>
int store_records(DbHandle* db, int16_t offset, int count, int record_bytes, uint8_t* buf,
                  int buf_size, Encode encode) {
  int per_chunk = buf_size / record_bytes;
  int done = 0;
  while (done < count) {
    int n = count - done < per_chunk ? count - done : per_chunk;
    for (int i = 0; i < n; ++i) encode(done + i, buf + i * record_bytes);
    int64_t pos = static_cast<int64_t>(offset) - 1 + static_cast<int64_t>(done) * record_bytes;
    if (!write_at(db->file1, pos, buf, n * record_bytes)) return kLoadReadFailed;
    done += n;
  }
  return kLoadOk;
}

// Every table's columns must lie inside the column directory.
bool table_ranges_ok(const DbHandle* db) {
  for (int i = 0; i < db->table_count; ++i) {
    const TableDef* t = &db->tables[i];
    if (t->column_count < 0) return false;
    if (t->column_count == 0) continue;
    if (t->first_column < 1) return false;
    if (static_cast<int32_t>(t->first_column) - 1 + t->column_count > db->column_count)
      return false;
  }
  return true;
}

}  // namespace

void decode_table_record(const uint8_t* rec, TableDef* out) {
  std::memset(out->name, 0, sizeof out->name);
  copy_text(out->name, rec, 8);
  scramble_name(out->read_password, rec + 8);
  scramble_name(out->modify_password, rec + 16);
  out->row_words = get_le16(rec + 24);
  out->column_count = get_le16(rec + 26);
  out->row_count = get_le32(rec + 28);
  out->first_row = get_le32(rec + 32);
  out->last_row = get_le32(rec + 36);
  out->first_column = get_le16(rec + 40);
}

void encode_table_record(const TableDef* table, uint8_t* rec) {
  put_text(rec, table->name, 8);
  scramble_name(rec + 8, table->read_password);
  scramble_name(rec + 16, table->modify_password);
  put_le16(rec + 24, table->row_words);
  put_le16(rec + 26, table->column_count);
  put_le32(rec + 28, table->row_count);
  put_le32(rec + 32, table->first_row);
  put_le32(rec + 36, table->last_row);
  put_le16(rec + 40, table->first_column);
}

void decode_column_record(const uint8_t* rec, ColumnDef* out) {
  std::memset(out->name, 0, sizeof out->name);
  copy_text(out->name, rec, 8);
  out->position = get_le16(rec + 8);
  out->type = get_le16(rec + 10);
  out->length = get_le16(rec + 12);
  out->index_root = get_le32(rec + 14);
}

void encode_column_record(const ColumnDef* column, uint8_t* rec) {
  put_text(rec, column->name, 8);
  put_le16(rec + 8, column->position);
  put_le16(rec + 10, column->type);
  put_le16(rec + 12, column->length);
  put_le32(rec + 14, column->index_root);
}

void size_directories(DbHandle* db) {
  if (db->tables == nullptr || db->table_capacity < db->table_count) {
    int n = db->table_count > 0 ? db->table_count : 1;
    int kept = db->tables != nullptr ? db->table_capacity : 0;
    db->tables = static_cast<TableDef*>(lib_realloc(db->tables, sizeof(TableDef) * n));
    std::memset(db->tables + kept, 0, sizeof(TableDef) * (n - kept));
    db->table_capacity = static_cast<int16_t>(n);
  }
  if (db->columns == nullptr || db->column_capacity < db->column_count) {
    int n = db->column_count > 0 ? db->column_count : 1;
    int kept = db->columns != nullptr ? db->column_capacity : 0;
    db->columns = static_cast<ColumnDef*>(lib_realloc(db->columns, sizeof(ColumnDef) * n));
    std::memset(db->columns + kept, 0, sizeof(ColumnDef) * (n - kept));
    db->column_capacity = static_cast<int16_t>(n);
  }
}

int load_header(DbHandle* db, int section, uint8_t* buf, int buf_size) {
  if (db == nullptr || db->kind != kDbKindVqf) return kLoadBadRequest;
  switch (section) {
    case 0: {
      HeaderRecord h;
      int result = read_header_record(db, &h);
      if (result != kLoadOk) return result;
      std::memcpy(db->section_offset, h.offset, sizeof db->section_offset);
      std::memcpy(db->section_length, h.length, sizeof db->section_length);
      std::memcpy(db->owner, h.owner, sizeof db->owner);
      db->file2_end = h.file2_end;
      db->file3_size_raw = h.file3_size;
      db->table_count = h.table_count;
      db->column_count = h.column_count;
      if (db->locks != nullptr) set_lock_params(db, h.offset[0], h.length[0]);
      return kLoadOk;
    }
    case 1:
      if (db->locks == nullptr) return kLoadBadRequest;
      return load_lock_image(db);
    case 2:
      return load_settings(db);
    case 4:
      return load_extension(db, 4, &db->table_ext, &db->table_ext_size, db->table_count,
                            kMaxTables);
    case 5:
      return load_extension(db, 5, &db->column_ext, &db->column_ext_size, db->column_count,
                            kMaxColumns);
    case 6: {
      if (buf == nullptr || buf_size < kTableRecordBytes) return kLoadBadRequest;
      size_directories(db);
      int result = load_records(db, 6, db->table_count, kTableRecordBytes, buf, buf_size,
                                [db](int i, const uint8_t* rec) {
                                  decode_table_record(rec, &db->tables[i]);
                                });
      if (result != kLoadOk) return result;
      return table_ranges_ok(db) ? kLoadOk : kLoadReadFailed;
    }
    case 7: {
      if (buf == nullptr || buf_size < kColumnRecordBytes) return kLoadBadRequest;
      size_directories(db);
      return load_records(db, 7, db->column_count, kColumnRecordBytes, buf, buf_size,
                          [db](int i, const uint8_t* rec) {
                            decode_column_record(rec, &db->columns[i]);
                          });
    }
    default:
      return kLoadBadRequest;
  }
}

int store_header(DbHandle* db, int section, uint8_t* buf, int buf_size) {
  if (db == nullptr || db->kind != kDbKindVqf) return kLoadBadRequest;
  Layout layout;
  if (!compute_layout(db, &layout)) return kLoadReadFailed;
  switch (section) {
    case -1:
      if (db->locks != nullptr) set_lock_params(db, layout.offset[0], layout.length[0]);
      return kLoadOk;
    case 0: {
      std::memcpy(db->section_offset, layout.offset, sizeof db->section_offset);
      std::memcpy(db->section_length, layout.length, sizeof db->section_length);
      if (db->locks != nullptr) set_lock_params(db, layout.offset[0], layout.length[0]);
      uint8_t p[kHeaderBytes];
      put_le16(p, kHeaderSignature);
      for (int s = 0; s < 8; ++s) {
        put_le16(p + 2 + 2 * s, layout.offset[s]);
        put_le16(p + 18 + 2 * s, layout.length[s]);
      }
      scramble_name(p + 34, db->owner);
      put_le32(p + 42, db->file2_end);
      put_le32(p + 46, db->file3_size_raw);
      put_le16(p + 50, db->table_count);
      put_le16(p + 52, db->column_count);
      put_le16(p + 54, kHeaderMarker);
      return write_at(db->file1, 0, p, kHeaderBytes) ? kLoadOk : kLoadReadFailed;
    }
    case 1:
      if (db->locks == nullptr) return kLoadReadFailed;
      return write_at(db->file1, layout.offset[1] - 1, db->locks->table_counters,
                      layout.length[1])
                 ? kLoadOk
                 : kLoadReadFailed;
    case 4:
    case 5: {
      const uint8_t* array = section == 4 ? db->table_ext : db->column_ext;
      if (layout.length[section] == 0) return kLoadOk;
      if (array == nullptr) return kLoadReadFailed;
      return write_at(db->file1, layout.offset[section] - 1, array, layout.length[section])
                 ? kLoadOk
                 : kLoadReadFailed;
    }
    case 6:
      if (buf == nullptr || buf_size < kTableRecordBytes) return kLoadBadRequest;
      if (db->tables == nullptr && db->table_count > 0) return kLoadReadFailed;
      return store_records(db, layout.offset[6], db->table_count, kTableRecordBytes, buf,
                           buf_size, [db](int i, uint8_t* rec) {
                             encode_table_record(&db->tables[i], rec);
                           });
    case 7:
      if (buf == nullptr || buf_size < kColumnRecordBytes) return kLoadBadRequest;
      if (db->columns == nullptr && db->column_count > 0) return kLoadReadFailed;
      return store_records(db, layout.offset[7], db->column_count, kColumnRecordBytes, buf,
                           buf_size, [db](int i, uint8_t* rec) {
                             encode_column_record(&db->columns[i], rec);
                           });
    default:
      // Section 2 (the stored settings) is never written; section 3 is always empty.
      return kLoadBadRequest;
  }
}

int reread_header(DbHandle* db) {
  if (db == nullptr) return 0;
  if (db->kind == kDbKindVqs) {
    uint8_t p[6];
    if (!read_at(db->file1, 0, p, sizeof p)) return 0;
    db->file2_end = get_le16(p);
    db->file3_size_raw = get_le16(p + 4);
    return 1;
  }
  HeaderRecord h;
  if (read_header_record(db, &h) != kLoadOk) return 0;
  // Only what other processes append is taken over: the directories in memory keep their counts.
  std::memcpy(db->section_offset, h.offset, sizeof db->section_offset);
  std::memcpy(db->section_length, h.length, sizeof db->section_length);
  db->file2_end = h.file2_end;
  db->file3_size_raw = h.file3_size;
  return 1;
}

}  // namespace dblib
