// dblib/storage/index_scan.h: the seam between cursors and column indexes.
// Vqwhere() calls choose_index() once the clause is compiled; while the cursor's
// index_scan_active is set (and the database is not open read-only), Vqnextrow() takes its next
// row address from index_scan_next() instead of the row chain.
#ifndef VESPRA_DBLIB_STORAGE_INDEX_SCAN_H
#define VESPRA_DBLIB_STORAGE_INDEX_SCAN_H

#include <cstdint>

#include "dblib/dblib.h"

// Chooses an index for the cursor's selection and sets up the cursor's index state.
// Returns 1, or 0 when the look-up failed (Vqwhere() then reports 305).
int choose_index(TableCursor* cursor);
// The next candidate row address from the index answer, advancing the state; 0 at the end.
int32_t index_scan_next(TableCursor* cursor);

#endif  // VESPRA_DBLIB_STORAGE_INDEX_SCAN_H
