// dblib/storage/rows/cursors.cpp: table cursors: opening one, the registry of open cursors, and
// closing one. The walk over a cursor's rows is row_walk.h.
// Invariants:
//   1. A cursor is one block: record, buffer (cursor + 1, one spare byte), CursorWalk. The
//      buffer's bytes are 0x40 until File 2 is read into them (a kind-1 buffer is filled beyond
//      its first window only when the walk first reads a large piece). Every open cursor is on
//      its database's list and on the list of open cursors, so a closed or foreign pointer is
//      answered with status 12 without being touched.
//   2. A closed cursor is off both lists before its block is freed; its sorted row order and
//      buffered changes are dealt with first.
#include "dblib/storage/rows/cursors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/dblib.h"
#include "dblib/storage/dictionary/column_bounds.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/rows/row_read.h"
#include "dblib/storage/rows/row_walk.h"
#include "dblib/storage/rows/table_locks.h"
#include "platform/platform.h"

namespace dblib {

OpenCursorLink* open_cursor_list = nullptr;
const TableCursor* last_open_cursor = nullptr;

namespace {

void register_cursor(TableCursor* cursor, OpenCursorLink* link) {
  link->cursor = cursor;
  link->next = open_cursor_list;
  open_cursor_list = link;
}

void unregister_cursor(TableCursor* cursor) {
  if (last_open_cursor == cursor) last_open_cursor = nullptr;
  for (OpenCursorLink** at = &open_cursor_list; *at != nullptr; at = &(*at)->next) {
    if ((*at)->cursor == cursor) {
      *at = (*at)->next;
      return;
    }
  }
}

// The table name of a cursor as a NUL-terminated text.
void cursor_table_name(const TableCursor* cursor, char name[9]) {
  std::memcpy(name, cursor->table_name, 8);
  name[8] = '\0';
}

}  // namespace


TableCursor* open_table_cursor(DbHandle* db, TableDef* table, int16_t access_level) {
  int32_t buffer_bytes = db->kind == kDbKindVqf   ? kScanWindowBytes
                         : db->kind == kDbKindVqs ? kBlockBytes
                                                  : kRowWindowBytes;
  size_t size = cursor_trailer_offset(buffer_bytes) + sizeof(CursorTrailer);
  TableCursor* cursor = static_cast<TableCursor*>(lib_alloc(size));
  std::memset(cursor, 0, sizeof(TableCursor));
  for (int i = 0; i < 8 && table->name[i] != '\0'; ++i) cursor->table_name[i] = table->name[i];
  cursor->db = db;
  cursor->access_level = access_level;
  int row_bytes = db->kind == kDbKindDbf ? table->row_words : 2 * table->row_words;
  cursor->row_bytes = static_cast<int16_t>(row_bytes);
  cursor->next = table->first_row;
  cursor->table = table;
  cursor->buffer_size = buffer_bytes;
  cursor->buffer = reinterpret_cast<uint8_t*>(cursor + 1);
  // A kind-1 buffer is filled only as far as a first window reaches; the rest is filled before
  // the walk first reads a large piece into it (row_read.cpp), so opening a cursor for a look-up
  // costs no more than a small window.
  size_t filled = db->kind == kDbKindVqf ? kRowWindowBytes : static_cast<size_t>(buffer_bytes);
  std::memset(cursor->buffer, 0x40, filled);
  cursor->buffer[buffer_bytes] = 0x40;
  ++table->open_cursors;
  cursor->next_cursor = db->cursors;
  db->cursors = cursor;

  CursorTrailer* trailer = cursor_trailer(cursor);
  trailer->walk.steps = 0;
  trailer->walk.expected_next = cursor->next;
  trailer->walk.expected_index = 0;
  trailer->walk.buffer_valid = 0;
  trailer->walk.window_bytes = kRowWindowBytes;
  trailer->walk.serve_ready = 0;
  trailer->walk.buffer_filled = db->kind == kDbKindVqf ? 0 : 1;
  trailer->walk.step_limit = 0;
  trailer->walk.column_end = table_column_end(db, table);
  // A row length of 2047 words and more marks a table whose rows vary in length (NOTE columns).
  trailer->walk.row_stride = db->kind == kDbKindVqf && table->row_words >= 0 && table->row_words < 2047
                                 ? static_cast<uint32_t>(kRowHeaderBytes + 2 * table->row_words)
                                 : 0;
  trailer->walk.span_count = 0;
  trailer->walk.span_next = 0;
  register_cursor(cursor, &trailer->link);
  return cursor;
}

int16_t close_table_cursor(TableCursor* cursor) {
  DbHandle* db = cursor->db;
  char name[9];
  cursor_table_name(cursor, name);
  if (find_table(db, name) == nullptr) lib_fatal("weird error - relation missing");
  set_status(kStatusOk);

  int16_t failure = kStatusOk;
  if (cursor->changed_count != 0) {
    if (!flush_row_buffer(cursor)) failure = lib_status;
    db->changed = 1;
  }
  if (cursor->locks_held > 0 && !release_table_locks(cursor) && failure == kStatusOk)
    failure = lib_status;
  if (cursor->flags & 0x10) db->changed = 1;
  if (cursor->sorted != nullptr) drop_sorted_file(cursor);

  for (TableCursor** at = &db->cursors; *at != nullptr; at = &(*at)->next_cursor) {
    if (*at == cursor) {
      *at = cursor->next_cursor;
      break;
    }
  }
  unregister_cursor(cursor);
  lib_free(cursor);
  if (failure != kStatusOk) {
    set_status(failure);
    return 0;
  }
  set_status(kStatusOk);
  return 1;
}

}  // namespace dblib
