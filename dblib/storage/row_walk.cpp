// dblib/storage/row_walk.cpp: the parts of the row walk off its hot path: the walk's bound, the
// end of a scan, and dropping a sorted row order.
#include "dblib/storage/row_walk.h"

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
