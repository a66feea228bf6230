// dblib/storage/access/passwords.cpp: loading the password table "passtab" for the current user.
// A valid password table has rows and exactly the five columns pwuserid (TEXT), pwtable (TEXT),
// pwperm (INTEGER), pwupdcol (INTEGER) and pwcolist (NOTE). Its rows for "public", "none" and
// the current user (ids stored scrambled, compared case-blind) set per-table permission bits and
// an 800-bit column set in the DbHandle; passtab_active then puts that model in force. A missing
// or malformed password table is not an error: the owner-and-password model applies instead.
#include "dblib/storage/access/passwords.h"

#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/base/row_values.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rows/row_walk.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/file1/scramble.h"

namespace dblib {

namespace {

struct PassColumn {
  const char* name;
  int16_t type;
};
constexpr PassColumn kPassColumns[5] = {{"pwuserid", kTypeText},
                                        {"pwtable", kTypeText},
                                        {"pwperm", kTypeInteger},
                                        {"pwupdcol", kTypeInteger},
                                        {"pwcolist", kTypeNote}};

const ColumnDef* passtab_columns(const DbHandle* db, const TableDef* table) {
  if (table->first_column < 1 || table->first_column - 1 + 5 > db->column_count) return nullptr;
  return db->columns + (table->first_column - 1);
}

// Copies a TEXT value of a row into an 8-character blank-padded field; false when it is absent.
bool text8(const uint8_t* row, int row_bytes, const ColumnDef* column, char out[8]) {
  int length = 0;
  const uint8_t* value = locate_value(row, row_bytes, column, &length);
  if (value == nullptr) return false;
  std::memset(out, ' ', 8);
  std::memcpy(out, value, static_cast<size_t>(length < 8 ? length : 8));
  return true;
}

bool int32_value(const uint8_t* row, int row_bytes, const ColumnDef* column, int32_t* out) {
  int length = 0;
  const uint8_t* value = locate_value(row, row_bytes, column, &length);
  if (value == nullptr || length < 4) return false;
  *out = get_le32(value);
  return true;
}

// Sets the column set's bits for the first `count` names of the row's pwcolist that are columns
// of the table.
void grant_columns(DbHandle* db, const TableDef* table, const uint8_t* row, int row_bytes,
                   const ColumnDef* list_column, int32_t count) {
  int length = 0;
  const uint8_t* names = locate_value(row, row_bytes, list_column, &length);
  if (names == nullptr) return;
  const ColumnDef* first = db->columns + (table->first_column - 1);
  for (int32_t i = 0; i < count && 8 * (i + 1) <= length; ++i) {
    char name[9];
    std::memcpy(name, names + 8 * i, 8);
    name[8] = '\0';
    const ColumnDef* column = find_column(db, name, table->name);
    if (column == nullptr) continue;
    int64_t position = column - first + 1;  // one-based within the table
    if (position < 1 || position > table->column_count || position > kMaxColumns) continue;
    db->column_bits[(position - 1) / 8] |= static_cast<uint8_t>(1u << ((position - 1) % 8));
  }
}

void apply_row(DbHandle* db, const ColumnDef* columns, const uint8_t* row, int row_bytes) {
  char user[8], table_name[9];
  int32_t level = 0, count = 0;
  if (!text8(row, row_bytes, &columns[0], user) || !text8(row, row_bytes, &columns[1], table_name) ||
      !int32_value(row, row_bytes, &columns[2], &level) ||
      !int32_value(row, row_bytes, &columns[3], &count))
    return;
  scramble_name(user, user);
  if (compare_padded(user, "public  ", 8) != 0 && compare_padded(user, "none    ", 8) != 0 &&
      compare_padded(user, lib_settings.user_name, 8) != 0)
    return;
  table_name[8] = '\0';
  const TableDef* table = find_table(db, table_name);
  if (table == nullptr) return;
  int64_t t = table - db->tables;
  if (t < 0 || t >= kMaxTables) return;
  uint8_t& bits = db->table_bits[t];
  switch (level) {
    case 1: bits |= 0x01; break;
    case 2:
      if (count == 0) {
        bits = static_cast<uint8_t>((bits | 0x04) & ~0x02);
      } else if (count > 0 && !(bits & 0x04)) {
        bits |= 0x02;
        grant_columns(db, table, row, row_bytes, &columns[4], count);
      }
      break;
    case 3: bits |= 0x08; break;
    case 4: bits |= 0x10; break;
    case 5: bits |= 0x20; break;
    default: break;
  }
}

}  // namespace

bool passtab_layout_ok(DbHandle* db, const TableDef* table) {
  if (db == nullptr || table == nullptr || table->column_count != 5) return false;
  const ColumnDef* columns = passtab_columns(db, table);
  if (columns == nullptr) return false;
  for (int i = 0; i < 5; ++i)
    if (compare_padded(columns[i].name, kPassColumns[i].name, 8) != 0 ||
        columns[i].type != kPassColumns[i].type)
      return false;
  return true;
}

int load_passwords(DbHandle* db) {
  if (db == nullptr) return 1;
  db->passtab_active = 0;
  TableDef* table = find_table(db, "passtab");
  if (table == nullptr || table->row_count <= 0 || table->first_row == 0 ||
      !passtab_layout_ok(db, table)) {
    set_status(kStatusOk);
    return 1;
  }
  // The password table is read whatever the table's own passwords say.
  TableCursor* cursor = open_table_cursor(db, table, 0);
  const ColumnDef* columns = passtab_columns(db, table);
  std::memset(db->table_bits, 0, sizeof db->table_bits);
  std::memset(db->column_bits, 0, sizeof db->column_bits);
  bool from_sorted = false;
  while (const uint8_t* row = next_live_row(cursor, &from_sorted))
    apply_row(db, columns, row, cursor->row_bytes);
  db->passtab_active = 1;
  close_table_cursor(cursor);
  set_status(kStatusOk);
  return 1;
}

}  // namespace dblib
