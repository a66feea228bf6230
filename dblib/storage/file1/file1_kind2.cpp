// dblib/storage/file1/file1_kind2.cpp: the three fixed 3200-byte blocks of a kind-2 File 1.
// The bytes are file1_format.h's (blocks A, B and C in its header comment).
//
// Guarantees: the counts are checked against the limits of the format and every table's columns
// against the column count before anything is used; a block that fails is "Database not found".
// Loading block A rebuilds the date picture from the three character columns and makes it the
// current one.
#include "dblib/storage/file1/file1_kind2.h"

#include <cstring>

#include "dblib/base/frame.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/file1/file1_format.h"
#include "dblib/storage/files/db_files.h"

namespace dblib {

namespace {

// Character column 1, 4, 7 of the picture is field 1, 2, 3.
int16_t field_of_column(int16_t column) {
  switch (column) {
    case 1: return 1;
    case 4: return 2;
    case 7: return 3;
    default: return 0;
  }
}

void rebuild_date_picture(DbHandle* db, const Kind2Header& h) {
  int16_t year_pos = field_of_column(h.year_column);
  int16_t month_pos = field_of_column(h.month_column);
  int16_t day_pos = field_of_column(h.day_column);
  bool two_digit_year = h.year_form == 2;
  bool numeric_month = h.month_form == 2;

  char picture[31] = {0};
  for (int pos = 1; pos <= 3; ++pos) {
    if (day_pos == pos)
      std::strcat(picture, "DD");
    else if (month_pos == pos)
      std::strcat(picture, numeric_month ? "MM" : "MMM");
    else if (year_pos == pos)
      std::strcat(picture, two_digit_year ? "YY" : "YYYY");
    if (pos < 3) std::strcat(picture, "/");
  }

  db->settings.day_pos = day_pos;
  db->settings.month_pos = month_pos;
  db->settings.year_pos = year_pos;
  std::memcpy(db->settings.date_format, picture, sizeof picture);
  lib_settings.day_pos = day_pos;
  lib_settings.month_pos = month_pos;
  lib_settings.year_pos = year_pos;
  std::memcpy(lib_settings.date_format, picture, sizeof picture);
}

bool load_block_a(DbHandle* db, const uint8_t* a) {
  const Kind2Header h = decode_kind2_header(a);
  if (h.table_count < 0 || h.table_count > kMaxTablesKind2 || h.column_count < 0 ||
      h.column_count > kMaxColumnsKind2)
    return false;
  for (int i = 0; i < h.table_count; ++i) {
    const TableEntry e = decode_kind2_table(a, i);
    if (e.column_count < 0) return false;
    if (e.column_count > 0 &&
        (e.first_column < 1 || static_cast<int32_t>(e.first_column) - 1 + e.column_count > h.column_count))
      return false;
  }

  db->file2_end = h.file2_size;
  db->file3_size_raw = h.file3_pages;
  std::memcpy(db->owner, h.owner, sizeof db->owner);
  db->table_count = h.table_count;
  db->column_count = h.column_count;
  size_directories(db);
  for (int i = 0; i < h.table_count; ++i) table_def_from_entry(decode_kind2_table(a, i), &db->tables[i]);
  rebuild_date_picture(db, h);
  return true;
}

void load_blocks_b_c(DbHandle* db, const uint8_t* b, const uint8_t* c) {
  for (int i = 0; i < db->column_count; ++i) column_def_from_entry(decode_kind2_column(b, c, i), &db->columns[i]);
}

}  // namespace

int load_kind2_blocks(DbHandle* db, uint8_t* buf, int buf_size) {
  if (db == nullptr || buf == nullptr || buf_size < kFile1BlockBytes) {
    set_status(kStatusDbNotFound);
    return 0;
  }
  // Block A through the caller's buffer; B and C, whose columns are read together, here.
  uint8_t columns[2 * kFile1BlockBytes];
  for (int block = 0; block < 3; ++block) {
    uint8_t* at = block == 0 ? buf : columns + (block - 1) * kFile1BlockBytes;
    if (!read_at(db->file1, static_cast<int64_t>(block) * kFile1BlockBytes, at, kFile1BlockBytes)) {
      set_status(kStatusDbNotFound);
      return 0;
    }
    if (block == 0 && !load_block_a(db, buf)) {
      set_status(kStatusDbNotFound);
      return 0;
    }
  }
  load_blocks_b_c(db, columns, columns + kFile1BlockBytes);
  return 1;
}

}  // namespace dblib
