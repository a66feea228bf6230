// dblib/storage/rows/row_walk.cpp: the parts of the row walk off its hot path: the walk by read_row()
// for rows the window does not hold, the walk's bound, the end of a scan, and dropping a sorted
// row order.
#include "dblib/storage/rows/row_walk.h"

#include "dblib/base/frame.h"

namespace dblib {

int64_t chain_limit(const DbHandle* db) {
  int64_t size = plat_handle_size(db->file2);
  if (size < 0) size = 0;
  if (db->kind == kDbKindVqs) return size / kBlockBytes * (kBlockBytes / 6) + 1;
  int64_t end = db->file2_end > 0 ? db->file2_end : 0;
  if (size < end) end = size;
  return end / kRowHeaderBytes + 1;
}

int64_t known_chain_limit(TableCursor* cursor) {
  const DbHandle* db = cursor->db;
  int64_t start = cursor->buffer_start;
  if (start <= 0) return 1;
  if (db->kind == kDbKindVqs) return start * (kBlockBytes / 6) + 1;  // blocks 1 .. start exist
  int32_t valid = cursor_walk(cursor)->buffer_valid;  // bytes really read at start
  int64_t end = valid > 0 ? start - 1 + valid : 0;
  int64_t recorded = db->file2_end > 0 ? db->file2_end : 0;
  if (recorded < end) end = recorded;
  return end / kRowHeaderBytes + 1;
}

void drop_sorted_file(TableCursor* cursor) {
  SortedFile* sorted = cursor->sorted;
  cursor->sorted = nullptr;
  plat_close(sorted->handle);
  plat_delete(sorted->name);
  lib_free(sorted);
}

const uint8_t* next_live_row_read(TableCursor* cursor, bool* from_sorted) {
  DbHandle* db = cursor->db;
  CursorWalk* walk = cursor_walk(cursor);
  for (;;) {
    *from_sorted = false;
    if (cursor->sorted != nullptr) {
      uint8_t bytes[4];
      int32_t got = plat_read(cursor->sorted->handle, bytes, 4);
      if (got != 4) {
        drop_sorted_file(cursor);
        end_cursor_scan(cursor, kStatusEndOfData);
        return nullptr;
      }
      cursor->next = get_le32(bytes);
      *from_sorted = true;
    } else if (cursor->index_scan_active && db->open_mode != kOpenModeReadOnly) {
      cursor->next = index_scan_next(cursor);
    }
    if (db->kind == kDbKindVqs) cursor->previous = cursor->current;
    cursor->current = cursor->next;
    const uint8_t* row = read_row(cursor, 0);
    if (row == nullptr) {
      end_cursor_scan(cursor, kStatusEndOfData);
      return nullptr;
    }
    // The walk is bounded by what File 2 can hold: first by what the cursor has read of it, then,
    // only past that, by the file's size, which is taken anew (rows appended by another process
    // may have made it grow since the walk started).
    if (!*from_sorted && ++walk->steps > walk->step_limit &&
        walk->steps > (walk->step_limit = known_chain_limit(cursor)) &&
        walk->steps > (walk->step_limit = chain_limit(db))) {
      end_cursor_scan(cursor, kStatusReadError);
      return nullptr;
    }

    bool live = db->kind == kDbKindVqs
                    ? static_cast<int16_t>(static_cast<uint32_t>(cursor->next) & 0xFFFF) >= 0
                    : get_le16(row - 2) > 0;
    if (!live) continue;
    walk->expected_next = cursor->next;
    walk->expected_index = cursor->index_scan_active;
    return row;
  }
}

const char* end_cursor_scan(TableCursor* cursor, int16_t code) {
  CursorWalk* walk = cursor_walk(cursor);
  cursor->next = 0;
  walk->steps = 0;
  walk->expected_next = 0;
  walk->expected_index = cursor->index_scan_active;
  if (lib_status == kStatusOk) set_status(code);
  return nullptr;
}

}  // namespace dblib
