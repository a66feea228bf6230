// dblib/storage/cursors.h: the storage layer's own view of a TableCursor.
// A cursor is one block: the TableCursor record, its row buffer right behind it (buffer =
// cursor + 1, buffer_size bytes plus one spare byte), then a CursorWalk that only this layer
// reads. The CursorWalk bounds a walk over the chain or an index answer (so a loop ends) and remembers how many
// bytes of the buffer were really read from File 2.
#ifndef VESPRA_DBLIB_STORAGE_CURSORS_H
#define VESPRA_DBLIB_STORAGE_CURSORS_H

#include <cstdint>

#include "dblib/dblib.h"

// A sorted row order attached to a cursor: a temporary file of 4-byte row addresses.
struct SortedFile {
  char name[80];              // the temporary file's name, NUL-terminated
  int32_t handle;             // platform handle, open for reading
};

struct CursorWalk {
  int32_t steps;              // chain or index rows visited since the walk (re)started
  int32_t expected_next;      // cursor->next as the last Vqnextrow left it
  int16_t expected_index;     // cursor->index_scan_active as the last Vqnextrow left it
  int32_t buffer_valid;       // bytes of the buffer read from File 2 (kind 1)
  int64_t step_limit;         // most rows the walk may visit, taken from File 2's size when the
                              // walk starts (0 = not yet taken) and taken afresh before failing
};

// The CursorWalk of a cursor allocated by open_table_cursor().
CursorWalk* cursor_walk(TableCursor* cursor);

// True when cursor is an open cursor of some database in db_list. Never dereferences cursor,
// so a pointer to a closed cursor is answered safely.
bool cursor_is_open(const TableCursor* cursor);

// Allocates and links a cursor on a table of db with the given access level; no rules are
// loaded and no access is checked. Never null (allocation stops the program).
TableCursor* open_table_cursor(DbHandle* db, TableDef* table, int16_t access_level);

// Brings into cursor's buffer the bytes that other cursors on the same table have changed but
// not written (kind 1).
void sync_buffers(TableCursor* cursor);

// Releases the table locks a cursor holds (multi-user kind 1): writes its changes and the dirty
// index pages, unlocks, and writes the table's directory entry back to File 1. 1 on success,
// 0 with status 12, 503, 506 or 507.
int release_table_locks(TableCursor* cursor);

#endif  // VESPRA_DBLIB_STORAGE_CURSORS_H
