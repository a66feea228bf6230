// dblib/storage/rows/row_walk.h: the walk over a cursor's rows.
// Owns: table cursors and their rows: a cursor's block and the registry of open cursors
// (cursors.h), reading a row into the cursor's buffer (row_read.h), the walk (this header) and
// releasing the table locks a cursor holds (table_locks.h).
// Guarantees: the invariants below; a row is handed out only when its header and data lie in
// bytes really read from File 2, with its table's columns behind it.
// next_live_row() hands out the next row that is not deleted: from an attached sorted row order,
// from the index answer the cursor follows, or along the table's row chain. The query layer puts
// each such row to the cursor's selection; the library's own readers (the rules and the password
// table) take the rows as they come. The walk is inline because every row of every scan takes
// this path.
// Invariants:
//   1. A walk over the chain or an index answer visits at most as many rows as File 2 can hold;
//      one that loops ends the scan with status 14. A failed read ends the scan too (the next
//      address becomes 0). The count starts afresh after the end of a scan and whenever the
//      cursor was repositioned or switched between chain and index since the last row.
//   2. The walk's bookkeeping (expected_next, expected_index) is updated with every row it hands
//      out, so a walk that the query layer continues past rows its selection refuses is one walk.
//   3. After the end a cursor keeps answering null with status -1.
#ifndef VESPRA_DBLIB_STORAGE_ROWS_ROW_WALK_H
#define VESPRA_DBLIB_STORAGE_ROWS_ROW_WALK_H

#include <cstdint>

#include "dblib/base/byte_order.h"
#include "dblib/dblib.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/index/index_scan.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rows/row_read.h"
#include "platform/platform.h"

namespace dblib {

// The most rows a chain of this database's File 2 can hold: every kind-1 row takes at least its
// 10-byte header, every kind-2 row at least 6 bytes of a 1536-byte block. Rows are only ever
// served from bytes really read, so the kind-1 bound is taken from the smaller of the recorded end
// and the file's size: a damaged header claiming a huge File 2 must not let a looping chain run
// for millions of steps.
int64_t chain_limit(const DbHandle* db);
// The same bound taken from the bytes of File 2 the cursor has read (which the file holds at
// least) instead of the file's size: never above chain_limit(), and known without asking the
// system. A walk asks for the file's size only once it has gone past this bound.
int64_t known_chain_limit(TableCursor* cursor);

// Closes and deletes the cursor's attached sorted row order and detaches it.
void drop_sorted_file(TableCursor* cursor);

// The walk of next_live_row() by read_row() for every row: the rows the window does not hold,
// sorted row orders, index answers and kind 2. The walk's count must be under way (steps and
// step_limit as next_live_row() leaves them).
const uint8_t* next_live_row_read(TableCursor* cursor, bool* from_sorted);

// Ends the cursor's walk: it answers no further row, and the status becomes code unless another
// status is set. Returns null.
const char* end_cursor_scan(TableCursor* cursor, int16_t code);

// Takes every live row the walk hands out (the library's own readers of a table).
struct TakeEveryRow {
  int operator()(const uint8_t*, int) const { return 1; }
};

// The next live row of the cursor's walk, inside the cursor's buffer: from the attached sorted
// row order (*from_sorted set), else from the index answer while the cursor follows one and the
// database is not open read-only, else along the row chain. Deleted rows are skipped. Null at the
// end or on a failure (status -1 unless another status is set); the walk then ends as
// end_cursor_scan() ends it.
// take(row, row_bytes) may decide rows of the chain that lie in the window already read as they
// are passed (see next_chain_row_in_window()): the rows it answers 0 are passed over, and the
// row it answers otherwise is returned with the answer in *taken. A row returned with *taken
// left at 0 has not been put to take.
template <typename Take = TakeEveryRow>
inline const uint8_t* next_live_row(TableCursor* cursor, bool* from_sorted, Take&& take = Take(),
                                    int* taken = nullptr) {
  DbHandle* db = cursor->db;
  CursorWalk* walk = cursor_walk(cursor);
  if (cursor->next != walk->expected_next || cursor->index_scan_active != walk->expected_index)
    walk->steps = 0;  // repositioned, or switched to or from an index, since the last row
  if (walk->steps == 0 || walk->step_limit == 0) walk->step_limit = known_chain_limit(cursor);
  *from_sorted = false;

  // Along the chain of a kind-1 table most rows lie in the window already read.
  if (db->kind == kDbKindVqf && cursor->sorted == nullptr &&
      !(cursor->index_scan_active && db->open_mode != kOpenModeReadOnly)) {
    int answer = 0;
    if (const uint8_t* row = next_chain_row_in_window(cursor, walk, take, &answer)) {
      if (taken != nullptr) *taken = answer;
      walk->expected_next = cursor->next;
      walk->expected_index = cursor->index_scan_active;
      return row;
    }
  }
  return next_live_row_read(cursor, from_sorted);
}

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ROWS_ROW_WALK_H
