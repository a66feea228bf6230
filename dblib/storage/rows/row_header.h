// dblib/storage/rows/row_header.h: the 10-byte header in front of every kind-1 row in File 2.
//    0 int32  address of the next row of the same table (0 = the last row)
//    4 int32  address of the previous row
//    8 int16  length of the row data in bytes; negative = the row is deleted (the magnitude is
//             still its length)
// The row data follow the header. A row is live when its length is greater than 0. Every reader
// of a kind-1 row header decodes it here.
#ifndef VESPRA_DBLIB_STORAGE_ROWS_ROW_HEADER_H
#define VESPRA_DBLIB_STORAGE_ROWS_ROW_HEADER_H

#include <cstdint>

#include "dblib/base/byte_order.h"

namespace dblib {

constexpr int kRowHeaderBytes = 10;

struct RowHeader {
  int32_t next;
  int32_t previous;
  int32_t stored_length;   // as stored: negative for a deleted row
  int32_t length;          // bytes of row data, the sign dropped (0 to 32768)
  int32_t live;            // 1 when the stored length is greater than 0, else 0
};

inline RowHeader decode_row_header(const uint8_t* p) {
  RowHeader h;
  const int32_t stored = get_le16(p + 8);
  h.next = get_le32(p);
  h.previous = get_le32(p + 4);
  h.stored_length = stored;
  h.length = stored < 0 ? -stored : stored;
  h.live = stored > 0;
  return h;
}

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ROWS_ROW_HEADER_H
