// dblib/storage/index/index_scan.h: a cursor's walk over the rows of one key of a column index.
// The query layer chooses the column and the key for a cursor's selection and calls
// follow_index_key(); while the cursor's index_scan_active is set (and the database is not open
// read-only), the cursor's walk takes its next row address from index_scan_next() instead of the
// row chain. Every row handed out is still tested against the whole selection.
#ifndef VESPRA_DBLIB_STORAGE_INDEX_INDEX_SCAN_H
#define VESPRA_DBLIB_STORAGE_INDEX_INDEX_SCAN_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Forgets the cursor's index answer: its walk follows the row chain again.
void clear_index_scan(TableCursor* cursor);

// Makes the cursor follow the rows of key in the index of column column_no (one-based in the
// column directory): index_scan_active is set, with the key's first row and chain position, or
// with nothing when no row has the key (the first row asked for ends the scan). False when the
// index cannot answer soundly for the key (a failed search, a damaged chain): the cursor then
// keeps walking the row chain and the status is as it was before the look-up.
bool follow_index_key(TableCursor* cursor, int column_no, uint32_t key);

// The next candidate row address from the index answer, advancing the state; 0 at the end.
int32_t index_scan_next(TableCursor* cursor);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_INDEX_INDEX_SCAN_H
