// dblib/query/selection.h: the seam between cursors and their compiled WHERE clause.
// Vqnextrow() asks selection_accepts() about every live row it reads from the chain or an index;
// Vqclosetable() frees the program with free_where().
#ifndef VESPRA_DBLIB_QUERY_SELECTION_H
#define VESPRA_DBLIB_QUERY_SELECTION_H

#include <cstdint>

#include "dblib/dblib.h"

// Tests a live row (row_bytes bytes) against the cursor's selection and runs the COUNT and LIMIT
// post-test; counts matched rows. Returns 1 to hand the row out, 0 to skip it, -1 when the
// selection can select no further row (the scan ends with end of data).
int selection_accepts(TableCursor* cursor, const uint8_t* row, int row_bytes);
// True when the selection can select no further row (a LIMIT that has handed out its rows), so
// the scan can end before reading another row.
bool selection_exhausted(const TableCursor* cursor);
// Frees a compiled program and every value block its operands own. Null is allowed.
void free_where(struct WhereProgram* program);

#endif  // VESPRA_DBLIB_QUERY_SELECTION_H
