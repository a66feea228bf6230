// dblib/storage/rows/table_locks.cpp: releasing the table locks a cursor holds (kind 1, multi-user).
// With the open lock held (waiting for it as long as it takes), the cursor's changed bytes and
// the dirty index pages are written, the page cache is forgotten so that pages changed by other
// processes are read again, the table's lock byte is unlocked when this process's count for it
// drops from 1 to 0, and the table's 42-byte directory entry in File 1 is rewritten with the
// first-row, last-row and row-count fields this process knows.
#include "dblib/storage/rows/table_locks.h"

#include <cstdint>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/file1/file1_format.h"
#include "dblib/storage/files/locks.h"
#include "dblib/storage/pages/page_cache.h"
#include "dblib/storage/rows/row_read.h"
#include "platform/platform.h"

namespace dblib {

namespace {

// Rewrites the directory entry of the table at position (from 0) with the in-memory row fields.
int16_t write_table_entry(DbHandle* db, int64_t position, const TableDef* table) {
  int64_t at = static_cast<int64_t>(db->section_offset[6]) - 1 + kTableRecordBytes * position;
  uint8_t entry[kTableRecordBytes];
  if (at < 0 || plat_seek(db->file1, at) != at ||
      plat_read(db->file1, entry, kTableRecordBytes) != kTableRecordBytes)
    return kStatusReadFile1;
  TableEntry e = decode_table_entry(entry);
  e.row_count = table->row_count;
  e.first_row = table->first_row;
  e.last_row = table->last_row;
  encode_table_entry(e, entry);
  if (plat_seek(db->file1, at) != at ||
      plat_write(db->file1, entry, kTableRecordBytes) != kTableRecordBytes)
    return kStatusWriteFile1;
  return kStatusOk;
}

}  // namespace

int release_table_locks(TableCursor* cursor) {
  DbHandle* db = cursor->db;
  if (db->kind != kDbKindVqf || !db->locking_active || db->locks == nullptr) {
    cursor->locks_held = 0;
    return 1;
  }
  if (take_open_lock(db, true) != 0) {
    set_status(kStatusInternalLock);
    return 0;
  }
  int16_t failure = kStatusOk;
  int64_t position = cursor->table - db->tables;
  if (position < 0 || position >= db->table_count || position >= kMaxTables) {
    failure = kStatusInvalidTable;
  } else {
    int16_t& count = db->locks->local_lock_counts[position];
    if (count <= 0) {
      count = 0;
    } else if (!flush_row_buffer(cursor) || !flush_pages(db)) {
      failure = lib_status;
    } else {
      invalidate_pages(db);
      if (count == 1 &&
          lock_region(db, db->locks->params.lock_base + static_cast<int32_t>(position), 1, 1) != 0)
        failure = kStatusInternalLock;
      --count;
      if (cursor->locks_held > 0) --cursor->locks_held;
      int16_t written = write_table_entry(db, position, cursor->table);
      if (failure == kStatusOk) failure = written;
    }
  }
  release_open_lock(db);
  if (failure != kStatusOk) {
    set_status(failure);
    return 0;
  }
  return 1;
}

}  // namespace dblib
