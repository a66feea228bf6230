// dblib/storage/dictionary/dictionary.h: look-ups in an open database's table and column directories.
// Owns: the table and column directories of an open database as the library and the programs see
// them: find_table(), find_column(), find_table_column(), Vqtablelist(), Vqcolumnlist() and the
// calls by position (this header); where a
// table's columns end in its rows (column_bounds.h); adding columns and a table (dictionary_add.h).
// Guarantees: find_table() and find_column() compare names over 8 characters, case-blind,
// trailing blanks and the NUL not counting, and record the one-based position of what they found;
// no look-up reads outside the directories.
#ifndef VESPRA_DBLIB_STORAGE_DICTIONARY_DICTIONARY_H
#define VESPRA_DBLIB_STORAGE_DICTIONARY_DICTIONARY_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// One-based index of the table last found by find_table(), and one-based position of the column
// last found by find_column() within the range it searched.
extern int16_t last_found_table;
extern int16_t last_found_column;

// The table whose name equals the first 8 characters of name; null for a null database or none.
TableDef* find_table(DbHandle* db, const char* name);
// With a table name: that table's columns only (null when the table is unknown); without: all
// columns in directory order, then the pending new columns. A null column name gives the first
// column of the range.
ColumnDef* find_column(DbHandle* db, const char* column, const char* table);
// The column of that name among the columns of table (one of db->tables: of two tables whose names
// differ only in case, the one given, which a name would not tell apart); null when none.
ColumnDef* find_table_column(DbHandle* db, const TableDef* table, const char* column);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_DICTIONARY_DICTIONARY_H
