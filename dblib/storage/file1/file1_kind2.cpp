// dblib/storage/file1/file1_kind2.cpp: the three fixed 3200-byte blocks of a kind-2 File 1.
//
// Block A (little-endian):
//      0 int16        File 2 size          4 int16   File 3 size in pages
//     10 8 bytes      owner, scrambled
//     18/20/22 int16  character column (1, 4 or 7) of year, month and day in the date picture
//     24 40 x 8       table names          344 / 664  40 x 8  read / modify passwords, scrambled
//    984 int16        number of tables (at most 40)
//    986 40 x int16   row words            1066 40 x int16  column counts
//   1146 40 x int32   row counts           1306 / 1466  40 x int32  first / last row addresses
//   1626 40 x int16   first column, one-based
//   1706 int16        number of columns (at most 400)
//   1708 int16        year form: 2 two digits, else four     1710 int16  month form: 2 digits
// Block B: 400 column names of 8 bytes.
// Block C: 400 x int16 each at 0 position, 800 type, 1600 length, 2400 index root page.
//
// Guarantees: the counts are checked against the limits of the format and every table's columns
// against the column count before anything is used; a block that fails is "Database not found".
// Loading block A rebuilds the date picture from the three character columns and makes it the
// current one.
#include "dblib/storage/file1/file1_kind2.h"

#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/file1/scramble.h"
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

void rebuild_date_picture(DbHandle* db, const uint8_t* a) {
  int16_t year_pos = field_of_column(get_le16(a + 18));
  int16_t month_pos = field_of_column(get_le16(a + 20));
  int16_t day_pos = field_of_column(get_le16(a + 22));
  bool two_digit_year = get_le16(a + 1708) == 2;
  bool numeric_month = get_le16(a + 1710) == 2;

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

void trimmed_name(char* dst, const uint8_t* src) {
  std::memset(dst, 0, 10);
  std::memcpy(dst, src, 8);
  trim_fixed(dst, 8);
}

bool load_block_a(DbHandle* db, const uint8_t* a) {
  int16_t tables = get_le16(a + 984);
  int16_t columns = get_le16(a + 1706);
  if (tables < 0 || tables > kMaxTablesKind2 || columns < 0 || columns > kMaxColumnsKind2)
    return false;
  for (int i = 0; i < tables; ++i) {
    int16_t count = get_le16(a + 1066 + 2 * i);
    int16_t first = get_le16(a + 1626 + 2 * i);
    if (count < 0) return false;
    if (count > 0 && (first < 1 || static_cast<int32_t>(first) - 1 + count > columns))
      return false;
  }

  db->file2_end = get_le16(a);
  db->file3_size_raw = get_le16(a + 4);
  scramble_name(db->owner, a + 10);
  db->table_count = tables;
  db->column_count = columns;
  size_directories(db);
  for (int i = 0; i < tables; ++i) {
    TableDef* t = &db->tables[i];
    trimmed_name(t->name, a + 24 + 8 * i);
    scramble_name(t->read_password, a + 344 + 8 * i);
    scramble_name(t->modify_password, a + 664 + 8 * i);
    t->row_words = get_le16(a + 986 + 2 * i);
    t->column_count = get_le16(a + 1066 + 2 * i);
    t->row_count = get_le32(a + 1146 + 4 * i);
    t->first_row = get_le32(a + 1306 + 4 * i);
    t->last_row = get_le32(a + 1466 + 4 * i);
    t->first_column = get_le16(a + 1626 + 2 * i);
  }
  rebuild_date_picture(db, a);
  return true;
}

void load_block_b(DbHandle* db, const uint8_t* b) {
  for (int i = 0; i < db->column_count; ++i) trimmed_name(db->columns[i].name, b + 8 * i);
}

void load_block_c(DbHandle* db, const uint8_t* c) {
  for (int i = 0; i < db->column_count; ++i) {
    ColumnDef* col = &db->columns[i];
    col->position = get_le16(c + 2 * i);
    col->type = get_le16(c + 800 + 2 * i);
    col->length = get_le16(c + 1600 + 2 * i);
    col->index_root = get_le16(c + 2400 + 2 * i);
  }
}

}  // namespace

int load_kind2_blocks(DbHandle* db, uint8_t* buf, int buf_size) {
  if (db == nullptr || buf == nullptr || buf_size < kFile1BlockBytes) {
    set_status(kStatusDbNotFound);
    return 0;
  }
  for (int block = 0; block < 3; ++block) {
    if (!read_at(db->file1, static_cast<int64_t>(block) * kFile1BlockBytes, buf,
                 kFile1BlockBytes)) {
      set_status(kStatusDbNotFound);
      return 0;
    }
    if (block == 0) {
      if (!load_block_a(db, buf)) {
        set_status(kStatusDbNotFound);
        return 0;
      }
    } else if (block == 1) {
      load_block_b(db, buf);
    } else {
      load_block_c(db, buf);
    }
  }
  return 1;
}

}  // namespace dblib
