// dblib/storage/file1/file1_sections.cpp: reading and writing the sections of a kind-1 File 1.
// The bytes are file1_format.h's (its header comment holds the offset table); here they are moved
// between the file and the handle. Readers always go by the file's own section table.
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

#include "dblib/base/frame.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/file1/file1_format.h"
#include "dblib/storage/files/db_files.h"
#include "platform/platform.h"

namespace dblib {

namespace {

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
  const File1Header h = decode_file1_header(p);
  if (h.signature != kHeaderSignature) return kLoadBadSignature;
  for (int s = 0; s < 8; ++s) {
    out->offset[s] = h.offset[s];
    out->length[s] = h.length[s];
    if (!section_fits(out->offset[s], out->length[s], file_size)) return kLoadReadFailed;
  }
  std::memcpy(out->owner, h.owner, sizeof out->owner);
  out->file2_end = h.file2_end;
  out->file3_size = h.file3_size;
  out->table_count = h.table_count;
  out->column_count = h.column_count;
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
bool compute_layout(const DbHandle* db, SectionLayout* out) {
  *out = lay_out_sections(db->table_count, db->column_count, db->table_ext_size, db->column_ext_size,
                          kSettingsBytes);
  return layout_fits(*out);
}

void copy_text(char* dst, const char* src, int width) {
  std::memcpy(dst, src, static_cast<size_t>(width));
  dst[width] = '\0';
  trim_fixed(dst, width);
}

// A NUL-terminated text into its stored field: its characters, then blanks.
void put_text(char* dst, const char* src, int width) {
  int n = 0;
  while (n < width && src[n] != '\0') {
    dst[n] = src[n];
    ++n;
  }
  while (n < width) dst[n++] = ' ';
}

void encode_settings(const DbSettings* s, uint8_t* p) {
  StoredSettingsRecord r;
  std::memcpy(r.option_flags, s->option_flags, sizeof r.option_flags);
  r.compare_tolerance = static_cast<float>(s->compare_tolerance);
  std::memcpy(r.special_chars, s->special_chars, sizeof r.special_chars);
  put_text(r.null_text, s->null_text, 4);
  put_text(r.date_format, s->date_format, 30);
  r.day_pos = s->day_pos;
  r.month_pos = s->month_pos;
  r.year_pos = s->year_pos;
  put_text(r.time_format, s->time_format, 20);
  r.hour_pos = s->hour_pos;
  r.minute_pos = s->minute_pos;
  r.second_pos = s->second_pos;
  put_text(r.currency_symbol, s->currency_symbol, 4);
  std::memcpy(r.currency_words, s->currency_words, sizeof r.currency_words);
  r.stored_option = s->stored_option;
  r.marker = s->marker_2048;
  std::memcpy(r.reserved, s->reserved, sizeof r.reserved);
  encode_stored_settings(r, p);
}

void decode_settings(const uint8_t* p, DbSettings* s) {
  const StoredSettingsRecord r = decode_stored_settings(p);
  std::memcpy(s->option_flags, r.option_flags, sizeof s->option_flags);
  s->compare_tolerance = r.compare_tolerance;
  std::memcpy(s->special_chars, r.special_chars, sizeof s->special_chars);
  copy_text(s->null_text, r.null_text, 4);
  copy_text(s->date_format, r.date_format, 30);
  s->day_pos = r.day_pos;
  s->month_pos = r.month_pos;
  s->year_pos = r.year_pos;
  copy_text(s->time_format, r.time_format, 20);
  s->hour_pos = r.hour_pos;
  s->minute_pos = r.minute_pos;
  s->second_pos = r.second_pos;
  copy_text(s->currency_symbol, r.currency_symbol, 4);
  std::memcpy(s->currency_words, r.currency_words, sizeof s->currency_words);
  s->stored_option = r.stored_option;
  s->marker_2048 = r.marker;
  std::memcpy(s->reserved, r.reserved, sizeof s->reserved);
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

void table_def_from_entry(const TableEntry& e, TableDef* out) {
  std::memset(out->name, 0, sizeof out->name);
  copy_text(out->name, e.name, 8);
  std::memcpy(out->read_password, e.read_password, 8);
  std::memcpy(out->modify_password, e.modify_password, 8);
  out->row_words = e.row_words;
  out->column_count = e.column_count;
  out->row_count = e.row_count;
  out->first_row = e.first_row;
  out->last_row = e.last_row;
  out->first_column = e.first_column;
}

TableEntry entry_of_table(const TableDef* table) {
  TableEntry e;
  put_text(e.name, table->name, 8);
  std::memcpy(e.read_password, table->read_password, 8);
  std::memcpy(e.modify_password, table->modify_password, 8);
  e.row_words = table->row_words;
  e.column_count = table->column_count;
  e.row_count = table->row_count;
  e.first_row = table->first_row;
  e.last_row = table->last_row;
  e.first_column = table->first_column;
  return e;
}

void column_def_from_entry(const ColumnEntry& e, ColumnDef* out) {
  std::memset(out->name, 0, sizeof out->name);
  copy_text(out->name, e.name, 8);
  out->position = e.position;
  out->type = e.type;
  out->length = e.length;
  out->index_root = e.index_root;
}

ColumnEntry entry_of_column(const ColumnDef* column) {
  ColumnEntry e;
  put_text(e.name, column->name, 8);
  e.position = column->position;
  e.type = column->type;
  e.length = column->length;
  e.index_root = column->index_root;
  return e;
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
                                  table_def_from_entry(decode_table_entry(rec), &db->tables[i]);
                                });
      if (result != kLoadOk) return result;
      return table_ranges_ok(db) ? kLoadOk : kLoadReadFailed;
    }
    case 7: {
      if (buf == nullptr || buf_size < kColumnRecordBytes) return kLoadBadRequest;
      size_directories(db);
      return load_records(db, 7, db->column_count, kColumnRecordBytes, buf, buf_size,
                          [db](int i, const uint8_t* rec) {
                            column_def_from_entry(decode_column_entry(rec), &db->columns[i]);
                          });
    }
    default:
      return kLoadBadRequest;
  }
}

int store_header(DbHandle* db, int section, uint8_t* buf, int buf_size) {
  if (db == nullptr || db->kind != kDbKindVqf) return kLoadBadRequest;
  SectionLayout layout;
  if (!compute_layout(db, &layout)) return kLoadReadFailed;
  switch (section) {
    case -1:
      if (db->locks != nullptr)
        set_lock_params(db, static_cast<int16_t>(layout.offset[0]), static_cast<int16_t>(layout.length[0]));
      return kLoadOk;
    case 0: {
      File1Header h;
      h.signature = kHeaderSignature;
      for (int s = 0; s < 8; ++s) {
        h.offset[s] = static_cast<int16_t>(layout.offset[s]);
        h.length[s] = static_cast<int16_t>(layout.length[s]);
      }
      std::memcpy(db->section_offset, h.offset, sizeof db->section_offset);
      std::memcpy(db->section_length, h.length, sizeof db->section_length);
      if (db->locks != nullptr) set_lock_params(db, h.offset[0], h.length[0]);
      std::memcpy(h.owner, db->owner, sizeof h.owner);
      h.file2_end = db->file2_end;
      h.file3_size = db->file3_size_raw;
      h.table_count = db->table_count;
      h.column_count = db->column_count;
      h.marker = kHeaderMarker;
      uint8_t p[kHeaderBytes];
      encode_file1_header(h, p);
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
                             encode_table_entry(entry_of_table(&db->tables[i]), rec);
                           });
    case 7:
      if (buf == nullptr || buf_size < kColumnRecordBytes) return kLoadBadRequest;
      if (db->columns == nullptr && db->column_count > 0) return kLoadReadFailed;
      return store_records(db, layout.offset[7], db->column_count, kColumnRecordBytes, buf,
                           buf_size, [db](int i, uint8_t* rec) {
                             encode_column_entry(entry_of_column(&db->columns[i]), rec);
                           });
    default:
      // Section 2 (the stored settings) is never written; section 3 is always empty.
      return kLoadBadRequest;
  }
}

int reread_header(DbHandle* db) {
  if (db == nullptr) return 0;
  if (db->kind == kDbKindVqs) {
    uint8_t p[kKind2SizesBytes];
    if (!read_at(db->file1, 0, p, sizeof p)) return 0;
    int16_t file2_size, file3_pages;
    decode_kind2_sizes(p, &file2_size, &file3_pages);
    db->file2_end = file2_size;
    db->file3_size_raw = file3_pages;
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
