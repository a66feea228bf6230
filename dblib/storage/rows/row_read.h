// dblib/storage/rows/row_read.h: reading the row at a cursor's current address into its buffer.
// Kind 1 reads File 2 through a window of the cursor's buffer: 4106 bytes (the largest row and
// its header) for a row reached by a jump, of which a cursor following an index reads only the
// part its row needs, and the whole 64 KB buffer while a walk goes on past the window it has;
// kind 2 reads one 1536-byte block at a time. Every length and address is checked against the
// window and the file before it is used.
#ifndef VESPRA_DBLIB_STORAGE_ROWS_ROW_READ_H
#define VESPRA_DBLIB_STORAGE_ROWS_ROW_READ_H

#include <cstdint>

#include "dblib/base/settings.h"
#include "dblib/dblib.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rows/row_header.h"

namespace dblib {

constexpr int kRowWindowBytes = 4106;
constexpr int kScanWindowBytes = 65536;   // a kind-1 cursor's buffer: the large window
// What a cursor following an index reads first of a fresh window: one row and its neighbours.
constexpr int kSingleRowBytes = 512;

// The data of the row at the cursor's current address (length 0: the length comes from the row's
// header), loading the buffer as needed; null on failure (status set) or at address 0.
uint8_t* read_row(TableCursor* cursor, int length);
// Other processes may append to File 2 only while locking is active, and not while this process
// holds the open lock: only then may a read need the File 1 header read again first.
inline bool may_reread(const DbHandle* db) {
  return lib_settings.multi_user != 0 && db->locking_active != 0 && db->lock_depth == 0;
}

// Writes the changed range of a cursor's buffer back. 1, or 0 with status 90.
int flush_row_buffer(TableCursor* cursor);
// Brings into cursor's buffer the bytes that other cursors on the same table have changed but
// not written (kind 1).
void sync_buffers(TableCursor* cursor);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ROWS_ROW_READ_H
