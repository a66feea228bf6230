// dblib/storage/cursors.cpp: table cursors: Vqopentable(), Vqnextrow(), Vqfetch(), Vqclosetable().
// A cursor walks its table's row chain (or an index answer, or an attached sorted list of row
// addresses), skips deleted rows, asks the selection about every live row and hands out a
// pointer into its own buffer, valid until the next call on the cursor.
// Invariants:
//   1. A cursor is one block: record, buffer (cursor + 1, 0x40-filled at open, one spare byte),
//      CursorWalk. Every open cursor is on its database's list and on the list of open cursors,
//      so a closed or foreign pointer is answered with status 12 without being touched.
//   2. A walk over the chain or an index answer visits at most as many rows as File 2 can hold;
//      one that loops ends the scan with status 14. A failed read ends the scan too (the next
//      address becomes 0). The count starts afresh after the end of a scan and whenever the
//      cursor was repositioned or switched between chain and index since the last call.
//   3. After the end a cursor keeps answering null with status -1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dblib/dblib.h"
#include "dblib/query/frame.h"
#include "dblib/query/selection.h"
#include "dblib/storage/cursors.h"
#include "dblib/storage/db_files.h"
#include "dblib/storage/dictionary.h"
#include "dblib/storage/index_scan.h"
#include "dblib/storage/passwords.h"
#include "dblib/storage/row_read.h"
#include "dblib/storage/rows.h"
#include "dblib/storage/rules.h"
#include "platform/platform.h"

namespace {

// The list of every open cursor, linked through the CursorWalk trailers.
struct OpenCursorLink {
  TableCursor* cursor;
  OpenCursorLink* next;
};
OpenCursorLink* open_cursors = nullptr;

void register_cursor(TableCursor* cursor, OpenCursorLink* link) {
  link->cursor = cursor;
  link->next = open_cursors;
  open_cursors = link;
}

void unregister_cursor(TableCursor* cursor) {
  for (OpenCursorLink** at = &open_cursors; *at != nullptr; at = &(*at)->next) {
    if ((*at)->cursor == cursor) {
      *at = (*at)->next;
      return;
    }
  }
}

constexpr size_t kTrailerAlign = alignof(std::max_align_t);

size_t trailer_offset(int32_t buffer_bytes) {
  size_t end = sizeof(TableCursor) + static_cast<size_t>(buffer_bytes) + 1;
  return (end + kTrailerAlign - 1) / kTrailerAlign * kTrailerAlign;
}

struct Trailer {
  CursorWalk walk;
  OpenCursorLink link;
};

Trailer* trailer_of(TableCursor* cursor) {
  return reinterpret_cast<Trailer*>(reinterpret_cast<uint8_t*>(cursor) +
                                    trailer_offset(cursor->buffer_size));
}

// The most rows a chain of this database's File 2 can hold: every kind-1 row takes at least its
// 10-byte header, every kind-2 row at least 6 bytes of a 1536-byte block. Rows are only ever
// served from bytes really read, so the kind-1 bound is taken from the smaller of the recorded end
// and the file's size: a damaged header claiming a huge File 2 must not let a looping chain run
// for millions of steps.
int64_t chain_limit(const DbHandle* db) {
  int64_t size = plat_handle_size(db->file2);
  if (size < 0) size = 0;
  if (db->kind == kDbKindVqs) return size / kBlockBytes * (kBlockBytes / 6) + 1;
  int64_t end = db->file2_end > 0 ? db->file2_end : 0;
  if (size < end) end = size;
  return end / kRowHeaderBytes + 1;
}

void drop_sorted_file(TableCursor* cursor) {
  SortedFile* sorted = cursor->sorted;
  cursor->sorted = nullptr;
  plat_close(sorted->handle);
  plat_delete(sorted->name);
  Vqfree(sorted);
}

// The table name of a cursor as a NUL-terminated text.
void cursor_table_name(const TableCursor* cursor, char name[9]) {
  std::memcpy(name, cursor->table_name, 8);
  name[8] = '\0';
}

const char* end_scan(TableCursor* cursor, int16_t code) {
  CursorWalk* walk = cursor_walk(cursor);
  cursor->next = 0;
  walk->steps = 0;
  walk->expected_next = 0;
  walk->expected_index = cursor->index_scan_active;
  if (lib_status == kStatusOk) set_status(code);
  return nullptr;
}

}  // namespace

CursorWalk* cursor_walk(TableCursor* cursor) { return &trailer_of(cursor)->walk; }

bool cursor_is_open(const TableCursor* cursor) {
  if (cursor == nullptr) return false;
  for (const OpenCursorLink* link = open_cursors; link != nullptr; link = link->next)
    if (link->cursor == cursor) return true;
  return false;
}

TableCursor* open_table_cursor(DbHandle* db, TableDef* table, int16_t access_level) {
  int32_t buffer_bytes = db->kind == kDbKindVqs ? kBlockBytes : kRowWindowBytes;
  size_t size = trailer_offset(buffer_bytes) + sizeof(Trailer);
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
  std::memset(cursor->buffer, 0x40, static_cast<size_t>(buffer_bytes) + 1);
  ++table->open_cursors;
  cursor->next_cursor = db->cursors;
  db->cursors = cursor;

  Trailer* trailer = trailer_of(cursor);
  trailer->walk.steps = 0;
  trailer->walk.expected_next = cursor->next;
  trailer->walk.expected_index = 0;
  trailer->walk.buffer_valid = 0;
  trailer->walk.step_limit = 0;
  register_cursor(cursor, &trailer->link);
  return cursor;
}

TableCursor* Vqopentable(DbHandle* db, const char* table) {
  set_status(kStatusOk);
  if (db == nullptr) {
    set_status(kStatusInvalidDbPointer);
    return nullptr;
  }
  char name[9] = {};
  if (table != nullptr)
    for (int i = 0; i < 8 && table[i] != '\0'; ++i) name[i] = table[i];
  TableDef* def = find_table(db, name);
  if (def == nullptr) {
    set_status(kStatusTableNotFound);
    return nullptr;
  }
  int16_t level = 0;
  if (!db->passtab_active) {
    int access = table_access(lib_settings.user_name, db->owner, def->read_password,
                              def->modify_password);
    if (access < 0) {
      set_status(kStatusNoAccess);
      return nullptr;
    }
    level = static_cast<int16_t>(access);
  }
  TableCursor* cursor = open_table_cursor(db, def, level);
  // Under the password table a cursor may change its table when the user holds any permission
  // above reading on it.
  if (db->passtab_active) cursor->access_level = check_row_access(cursor, -2, -1) ? 1 : 0;
  if (lib_settings.rule_checking != 0 && cursor->access_level > 0) load_rules(cursor);
  return cursor;
}

const char* Vqnextrow(TableCursor* cursor) {
  set_status(kStatusOk);
  if (!cursor_is_open(cursor)) {
    set_status(kStatusInvalidTable);
    return nullptr;
  }
  DbHandle* db = cursor->db;
  if (db->passtab_active && !check_row_access(cursor, -1, -1)) {
    set_status(kStatusNoAccess);
    return nullptr;
  }
  CursorWalk* walk = cursor_walk(cursor);
  if (cursor->next != walk->expected_next || cursor->index_scan_active != walk->expected_index)
    walk->steps = 0;  // repositioned, or switched to or from an index, since the last call
  if (walk->steps == 0 || walk->step_limit == 0) walk->step_limit = chain_limit(db);

  for (;;) {
    bool from_sorted = false;
    // A selection that can select nothing more ends the scan before another row is read.
    if (cursor->sorted == nullptr && selection_exhausted(cursor))
      return end_scan(cursor, kStatusEndOfData);
    if (cursor->sorted != nullptr) {
      uint8_t bytes[4];
      int32_t got = plat_read(cursor->sorted->handle, bytes, 4);
      if (got != 4) {
        drop_sorted_file(cursor);
        return end_scan(cursor, kStatusEndOfData);
      }
      cursor->next = get_le32(bytes);
      from_sorted = true;
    } else if (cursor->index_scan_active && db->open_mode != 2) {
      cursor->next = index_scan_next(cursor);
    }
    if (db->kind == kDbKindVqs) cursor->previous = cursor->current;
    cursor->current = cursor->next;
    const uint8_t* row = read_row(cursor, 0);
    if (row == nullptr) return end_scan(cursor, kStatusEndOfData);
    // The walk is bounded by what File 2 can hold; the file may have grown since the walk
    // started (rows appended by another process), so its size is taken again before failing.
    if (!from_sorted && ++walk->steps > walk->step_limit &&
        walk->steps > (walk->step_limit = chain_limit(db)))
      return end_scan(cursor, kStatusReadError);

    bool live = db->kind == kDbKindVqs
                    ? static_cast<int16_t>(static_cast<uint32_t>(cursor->next) & 0xFFFF) >= 0
                    : get_le16(row - 2) > 0;
    if (!live) continue;
    // Every live row from the chain or an index is put to the selection (none passes every row),
    // so the matched-row count covers cursors without a WHERE clause too.
    if (!from_sorted) {
      int verdict = selection_accepts(cursor, row, cursor->row_bytes);
      if (verdict < 0) return end_scan(cursor, kStatusEndOfData);
      if (verdict == 0) continue;
    }
    walk->expected_next = cursor->next;
    walk->expected_index = cursor->index_scan_active;
    return reinterpret_cast<const char*>(row);
  }
}

int16_t Vqfetch(TableCursor* cursor, void* destination) {
  set_status(kStatusOk);
  if (!cursor_is_open(cursor)) {
    set_status(kStatusInvalidTable);
    return 0;
  }
  if (destination == nullptr) {
    set_status(200);  // "Parameter out of range"
    return 0;
  }
  const char* row = Vqnextrow(cursor);
  if (row == nullptr) {
    if (lib_status == kStatusOk) set_status(kStatusEndOfData);
    return 0;
  }
  std::memcpy(destination, row, static_cast<size_t>(cursor->row_bytes > 0 ? cursor->row_bytes : 0));
  return 1;
}

int16_t Vqclosetable(TableCursor* cursor) {
  if (!cursor_is_open(cursor)) {
    set_status(kStatusInvalidTable);
    return 0;
  }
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
  free_where(cursor->where);
  cursor->where = nullptr;
  if (cursor->flags & 0x10) db->changed = 1;
  if (cursor->sorted != nullptr) drop_sorted_file(cursor);
  free_rules(cursor->rules);
  cursor->rules = nullptr;

  for (TableCursor** at = &db->cursors; *at != nullptr; at = &(*at)->next_cursor) {
    if (*at == cursor) {
      *at = cursor->next_cursor;
      break;
    }
  }
  unregister_cursor(cursor);
  Vqfree(cursor);
  if (failure != kStatusOk) {
    set_status(failure);
    return 0;
  }
  set_status(kStatusOk);
  return 1;
}
