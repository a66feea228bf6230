// dblib/storage/dictionary/column_bounds.cpp: column ends and the open's check that they fit a row.
#include "dblib/storage/dictionary/column_bounds.h"

#include "dblib/base/types.h"

namespace dblib {

int largest_row_bytes(int kind) { return kind == kDbKindVqs ? kLargestRowKind2 : kLargestRowKind1; }

int32_t column_end(const ColumnDef& column) {
  if (column.position < 1) return -1;
  if (abs_type(column.type) == kTypeText && column.length < 0) return -1;
  return 2 * static_cast<int32_t>(column.position) - 2 + stored_width(column.type, column.length);
}

bool columns_fit_rows(const DbHandle* db) {
  const int32_t largest = largest_row_bytes(db->kind);
  for (int i = 0; i < db->column_count; ++i) {
    const int32_t end = column_end(db->columns[i]);
    if (end < 0 || end > largest) return false;
  }
  return true;
}

int32_t table_column_end(const DbHandle* db, const TableDef* table) {
  int32_t end = 0;
  if (table->first_column < 1 || table->first_column - 1 + table->column_count > db->column_count)
    return end;
  for (int i = 0; i < table->column_count; ++i) {
    const int32_t e = column_end(db->columns[table->first_column - 1 + i]);
    if (e > end) end = e;
  }
  return end;
}

}  // namespace dblib
