// dblib/storage/dictionary/column_bounds.h: where a table's columns end in its rows.
// A column's value starts at byte 2 * position - 2 of the row and takes the stored width of its
// type (for TEXT the declared length rounded up to even, at least 4). A dictionary is accepted
// only when every column lies inside the largest row its kind can hold: kind 1 rows are read
// through a 4106-byte window behind a 10-byte header, kind 2 rows lie in a 1536-byte block behind
// a 6-byte one. Callers read columns where Vqcolumnlist() lists them, so these bounds are what
// keeps such reads inside the row buffer.
#ifndef VESPRA_DBLIB_STORAGE_DICTIONARY_COLUMN_BOUNDS_H
#define VESPRA_DBLIB_STORAGE_DICTIONARY_COLUMN_BOUNDS_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

constexpr int kLargestRowKind1 = DBLIB_MAX_ROW_BYTES;  // 4106 - 10
constexpr int kLargestRowKind2 = 1530;                 // 1536 - 6

// The largest row a database of the kind can hold.
int largest_row_bytes(int kind);

// One past the last byte of the column's value in a row; -1 for a column that cannot lie in any
// row (a position below 1, or a TEXT column of negative length).
int32_t column_end(const ColumnDef& column);

// True when every column of the directory ends inside the largest row of the database's kind.
bool columns_fit_rows(const DbHandle* db);

// One past the last byte of the table's last column; 0 for a table without columns, or whose
// columns do not lie inside the directory (the open refuses such a directory).
int32_t table_column_end(const DbHandle* db, const TableDef* table);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_DICTIONARY_COLUMN_BOUNDS_H
