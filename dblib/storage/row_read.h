// dblib/storage/row_read.h: reading the row at a cursor's current address into its buffer.
// Kind 1 reads File 2 through a 4106-byte window; kind 2 reads one 1536-byte block at a time.
// Every length and address is checked against the window and the file before it is used.
#ifndef VESPRA_DBLIB_STORAGE_ROW_READ_H
#define VESPRA_DBLIB_STORAGE_ROW_READ_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

constexpr int kRowWindowBytes = 4106;
constexpr int kRowHeaderBytes = 10;

// The data of the row at the cursor's current address (length 0: the length comes from the row's
// header), loading the buffer as needed; null on failure (status set) or at address 0.
uint8_t* read_row(TableCursor* cursor, int length);
// Writes the changed range of a cursor's buffer back. 1, or 0 with status 90.
int flush_row_buffer(TableCursor* cursor);
// Brings into cursor's buffer the bytes that other cursors on the same table have changed but
// not written (kind 1).
void sync_buffers(TableCursor* cursor);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ROW_READ_H
