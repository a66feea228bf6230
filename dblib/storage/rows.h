// dblib/storage/rows.h: where a column's value lies inside a row.
// locate_value() never hands out an address whose value does not lie wholly inside the row.
#ifndef VESPRA_DBLIB_STORAGE_ROWS_H
#define VESPRA_DBLIB_STORAGE_ROWS_H

#include <cstdint>

#include "dblib/dblib.h"
#include "dblib/storage/byte_order.h"

// The address and length of a column's value in a row of row_bytes bytes: for NOTE the text that
// the value's one-based word offset and byte length point at, for every other type the bytes from
// 2 * position - 2 on, as many as the column's length. Null (and *length 0) when the value, or a
// NOTE's offset-and-length word pair, does not lie wholly inside the row. An empty NOTE gives a
// non-null address and length 0.
const uint8_t* locate_value(const uint8_t* row, int row_bytes, const ColumnDef* column,
                            int* length);

#endif  // VESPRA_DBLIB_STORAGE_ROWS_H
