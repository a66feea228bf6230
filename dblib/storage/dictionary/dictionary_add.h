// dblib/storage/dictionary/dictionary_add.h: adding columns and a table to the dictionary in memory.
// add_column() collects pending new columns; add_table() appends a table built from existing or
// pending columns, laying out its row. Nothing here writes File 1: the caller writes the
// sections once the dictionary is complete.
#ifndef VESPRA_DBLIB_STORAGE_DICTIONARY_DICTIONARY_ADD_H
#define VESPRA_DBLIB_STORAGE_DICTIONARY_DICTIONARY_ADD_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Adds a pending column: the type is the first type name matching type_text over 3 characters
// (1-8 for kind 1, 1-6 for kind 2); index_request nonzero asks add_table() for an index.
// 1, or 0 with status 3, 510 (locking active), 602 (kind 3), 95 (name exists among the columns
// and pending columns) or 96 (type invalid).
int add_column(DbHandle* db, const char* name, const char* type_text, int length,
               int index_request);

// Appends the table name with the columns named (existing or pending, in this order).
// Positions run from word 1 by each value's width; a table with k NOTE columns gets the row
// length 2047 + k. 1, or 0 with status 3, 510, 602, 91 (name exists), 92 (80 tables already),
// 93 (more than 800 columns), 94 (a column not defined) or 20; on failure the directory counts
// are as they were and nothing has been written to File 3.
int add_table(DbHandle* db, const char* name, const char* const* column_names, int count);

// Forgets pending columns beyond the first keep.
void drop_pending_columns(DbHandle* db, int keep);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_DICTIONARY_DICTIONARY_ADD_H
