// dblib/storage/rows.h: where a column's value lies inside a row.
#ifndef VESPRA_DBLIB_STORAGE_ROWS_H
#define VESPRA_DBLIB_STORAGE_ROWS_H

#include <cstdint>

#include "dblib/dblib.h"

// The address and length of a column's value in a row of row_bytes bytes: for NOTE the text that
// the value's word offset and length point at, for every other type 2 * position - 2 and the
// column's stored width. Null (and *length 0) when the value does not lie wholly inside the row.
const uint8_t* locate_value(const uint8_t* row, int row_bytes, const ColumnDef* column,
                            int* length);

#endif  // VESPRA_DBLIB_STORAGE_ROWS_H
