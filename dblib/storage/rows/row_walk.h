// dblib/storage/rows/row_walk.h: the walk over a cursor's rows.
// Owns: table cursors and their rows: a cursor's block and the registry of open cursors
// (cursors.h), the kind-1 row header (row_header.h), reading a row into the cursor's buffer
// (row_read.h), the walk (this header) and releasing the table locks a cursor holds
// (table_locks.h).
// Guarantees: the invariants below; a row is handed out only when its header and data lie in
// bytes really read from File 2, with its table's columns behind it.
// The walk hands rows out and the caller decides: next_rows() gives the rows of the walk from
// where it stands as a batch of spans, the caller looks at them and tells the walk which one it
// takes (take_row()) or that it passes them all (pass_rows()). Along the chain of a kind-1 table
// the batch is the rows that follow in the window already read, deleted ones among them;
// otherwise (a row the window does not hold, an attached sorted row order, the index answer the
// cursor follows, kind 2) it is the next live row, read by read_row(). A caller that takes every
// live row (Vqnextrow() without a clause, the library's own readers) needs no batch:
// next_live_row() goes on one row at a time.
// Invariants:
//   1. A walk over the chain or an index answer visits at most as many rows as File 2 can hold;
//      one that loops ends the scan with status 14. A failed read ends the scan too (the next
//      address becomes 0). The count starts afresh after the end of a scan and whenever the
//      cursor was repositioned or switched between chain and index since the last row.
//   2. The walk stands where take_row(), pass_rows() or next_live_row() left it: the cursor is
//      set to the row taken, or to the last one passed, as read_row() would have set it, and the
//      rows visited are counted then (a batch handed out but not yet taken or passed counts for
//      nothing).
//   3. After the end a cursor keeps answering null with status -1.
#ifndef VESPRA_DBLIB_STORAGE_ROWS_ROW_WALK_H
#define VESPRA_DBLIB_STORAGE_ROWS_ROW_WALK_H

#include <cstdint>

#include "dblib/dblib.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rows/row_header.h"
#include "dblib/storage/rows/row_read.h"

namespace dblib {

// The rows next_rows() hands out: spans[0 .. count), in the walk's order. Valid until the next
// call on the cursor.
struct RowBatch {
  const RowSpan* spans;
  int32_t count;
  int16_t in_window;     // spans of the window along the chain; else one live row, read by
                         // read_row(), the cursor already set to it
  int16_t from_sorted;   // that row comes from an attached sorted row order
  CursorWalk* walk;      // the cursor's
};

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

// Ends the cursor's walk: it answers no further row, and the status becomes code unless another
// status is set. Returns null.
const char* end_cursor_scan(TableCursor* cursor, int16_t code);

// What a cursor's kind-1 window serves, as window_serves() worked it out: the buffer, the File 2
// position of its first byte, the last offset a served header may lie at, and the end of the
// bytes a served row may reach.
struct WindowView {
  const uint8_t* buffer;
  uint32_t start;
  uint32_t last_header;
  uint32_t served_end;
};
inline WindowView window_view(const TableCursor* cursor, const CursorWalk* walk) {
  return WindowView{cursor->buffer, static_cast<uint32_t>(cursor->buffer_start),
                    static_cast<uint32_t>(walk->serve_last_header), static_cast<uint32_t>(walk->serve_end)};
}

// The row whose header lies at offset `at` of the window, as a span, with its header in *header:
// false when the row does not lie wholly in what the window serves or is longer than the largest
// row. The one place a span is made from a header.
inline bool span_at(const WindowView& window, uint32_t at, RowSpan* span, RowHeader* header) {
  if (at > window.last_header) return false;
  *header = decode_row_header(window.buffer + at);
  const uint32_t length = static_cast<uint32_t>(header->length);
  if (length > kRowWindowBytes - kRowHeaderBytes || at + kRowHeaderBytes + length > window.served_end)
    return false;
  span->bytes = window.buffer + at + kRowHeaderBytes;
  span->position = static_cast<int32_t>(window.start + at);
  span->length = static_cast<int16_t>(header->stored_length);
  return true;
}

// Makes the spans of the window along the chain from cursor->next, as many as the window holds
// with their tables' columns behind them, at most kRowSpanBatch and at most what the walk's bound
// leaves; 0 when the next row is not wholly in the window. The window serves (window_serves()).
int32_t make_spans(TableCursor* cursor, CursorWalk* walk);
// The walk by read_row(): the next live row from an attached sorted row order (*from_sorted set),
// the index answer or the chain, the cursor set to it; null at the end (the walk ended).
const uint8_t* next_live_row_read(TableCursor* cursor, bool* from_sorted);
// next_rows() when the spans kept do not serve: new spans of the window from spans[0], or the row
// read as read_span (walk->read_from_sorted set for one from a sorted row order). Returns their
// count, 0 at the end.
int32_t next_rows_made(TableCursor* cursor, CursorWalk* walk);

// True when rows of the cursor's kind-1 window may be served from it without a read: the window
// holds bytes, and no reread of the header may be due first (another process may have appended).
// Works out what the window serves when that has changed, dropping the spans kept.
inline bool window_serves(TableCursor* cursor, CursorWalk* walk) {
  const DbHandle* db = cursor->db;
  const int64_t start = cursor->buffer_start;
  if (start == 0) return false;
  // A header at buffer offset `at` is served when at + 10 + its length <= the bytes read (capped
  // at the end of File 2) and the table's columns fit: at + 10 + column_end <= window_bytes.
  if (!walk->serve_ready || walk->serve_file2_end != db->file2_end) {
    settle_spans(walk);
    walk->serve_near_end = db->file2_end < start + walk->window_bytes ? 1 : 0;
    int64_t served_end = static_cast<int64_t>(db->file2_end) + 1 - start;
    if (served_end > walk->buffer_valid) served_end = walk->buffer_valid;
    int64_t last_header = static_cast<int64_t>(walk->window_bytes) - kRowHeaderBytes - walk->column_end;
    if (last_header > served_end - kRowHeaderBytes) last_header = served_end - kRowHeaderBytes;
    if (last_header < 0) return false;
    // Both lie in [0, the buffer's size] now.
    walk->serve_end = static_cast<int32_t>(served_end);
    walk->serve_last_header = static_cast<int32_t>(last_header);
    walk->serve_file2_end = db->file2_end;
    walk->serve_ready = 1;
  }
  // A window whose extent reaches the recorded end may have to wait for the header's reread.
  return !(walk->serve_near_end && may_reread(db));
}

// True when the spans the walk keeps still serve: there is one not yet taken or passed, the walk
// stands at it, follows no index and no sorted order anew, and nobody may have appended to File 2
// since they were made.
inline bool kept_spans_serve(const TableCursor* cursor, const CursorWalk* walk) {
  const int32_t k = walk->span_next;
  return k < walk->span_count && walk->spans[k].position == cursor->next &&
         cursor->sorted == nullptr && cursor->index_scan_active == walk->expected_index &&
         walk->serve_file2_end == cursor->db->file2_end &&
         !(walk->serve_near_end && may_reread(cursor->db));
}

// The next rows of the cursor's walk from where it stands. Returns their count, at least 1, or 0
// at the end or on a failure (status -1 unless another status is set; the walk has ended as
// end_cursor_scan() ends it).
inline int32_t next_rows(TableCursor* cursor, RowBatch* batch) {
  CursorWalk* walk = cursor_walk(cursor);
  batch->walk = walk;
  batch->from_sorted = 0;
  // Along the chain of a kind-1 table most rows lie in the window already read, and most of
  // those were made spans already.
  if (kept_spans_serve(cursor, walk)) {
    batch->spans = walk->spans + walk->span_next;
    batch->count = walk->span_count - walk->span_next;
    batch->in_window = 1;
    return batch->count;
  }
  const int32_t count = next_rows_made(cursor, walk);
  const bool in_window = walk->span_count > 0;
  batch->spans = in_window ? walk->spans : &walk->read_span;
  batch->count = count;
  batch->in_window = in_window ? 1 : 0;
  batch->from_sorted = walk->read_from_sorted;
  return count;
}

// Stores a cursor's address field on its own. The compiler would merge the stores of the
// adjacent current, next and previous into one wider store, and the next call, which reads next
// at once, would then have to wait for that store to reach memory: a narrower load cannot always
// take its value from a wider store still on its way.
inline void store_apart(int32_t* field, int32_t value) {
  *field = value;
  asm("" : "+m"(*field));
}

// Sets the cursor to a row of the window (its span and its header), as read_row() sets it: its
// address, the addresses of the rows after and before it, its length in bytes and in words. The
// walk stands behind it.
inline void stand_at(TableCursor* cursor, CursorWalk* walk, const RowSpan& span,
                     const RowHeader& header) {
  store_apart(&cursor->current, span.position);
  store_apart(&cursor->next, header.next);
  store_apart(&cursor->previous, header.previous);
  cursor->row_bytes = static_cast<int16_t>(header.length);
  cursor->row_words = static_cast<int16_t>((header.length + 1) >> 1);
  walk->expected_next = header.next;
}

// The walk takes its span k: the cursor is set to that row and the walk stands behind it.
// Returns the row's data.
inline const uint8_t* take_span(TableCursor* cursor, CursorWalk* walk, int32_t k) {
  stand_at(cursor, walk, walk->spans[k], decode_row_header(walk->spans[k].bytes - kRowHeaderBytes));
  walk->span_next = k + 1;
  return walk->spans[k].bytes;
}

// The walk takes spans[i] of the batch next_rows() handed out last: the cursor is set to that row
// and the walk stands behind it. Returns the row's data.
inline const uint8_t* take_row(TableCursor* cursor, const RowBatch* batch, int32_t i) {
  if (!batch->in_window) return batch->spans[i].bytes;   // the cursor is set to it already
  return take_span(cursor, batch->walk, static_cast<int32_t>(batch->spans + i - batch->walk->spans));
}

// The walk passes over every row of the batch: it stands behind the last.
inline void pass_rows(TableCursor* cursor, const RowBatch* batch) {
  if (batch->in_window) take_row(cursor, batch, batch->count - 1);
}

// True when the walk may take its next row straight from the kind-1 window: it goes on along the
// chain as it left off (not repositioned, no index or sorted order to follow, its count under way
// and below its bound, no spans kept), and the window serves as it did.
inline bool steps_in_window(const TableCursor* cursor, const CursorWalk* walk) {
  const DbHandle* db = cursor->db;
  return walk->span_count == 0 && cursor->next == walk->expected_next &&
         cursor->index_scan_active == walk->expected_index && walk->steps > 0 &&
         walk->steps < walk->step_limit && db->kind == kDbKindVqf && cursor->sorted == nullptr &&
         !(cursor->index_scan_active && db->open_mode != kOpenModeReadOnly) && walk->serve_ready &&
         walk->serve_file2_end == db->file2_end && cursor->buffer_start != 0 &&
         !(walk->serve_near_end && may_reread(db));
}

// One step of the walk straight from the window (steps_in_window() holds): the row at
// cursor->next when it lies wholly in the window, the cursor set to it and counted; false, with
// nothing changed, when it does not. *span is the row.
inline bool step_in_window(TableCursor* cursor, CursorWalk* walk, RowSpan* span) {
  RowHeader header;
  const uint32_t at = static_cast<uint32_t>(cursor->next) - static_cast<uint32_t>(cursor->buffer_start);
  if (!span_at(window_view(cursor, walk), at, span, &header)) return false;
  ++walk->steps;
  stand_at(cursor, walk, *span, header);
  return true;
}

// next_live_row() beyond one live row straight from the window: deleted rows, the first row of a
// walk, rows the window does not hold, sorted row orders, index answers, kind 2.
const uint8_t* next_live_row_stepped(TableCursor* cursor, bool* from_sorted);

// The next live row of the cursor's walk, inside the cursor's buffer, the cursor set to it; every
// row is taken as it comes (*from_sorted set for one from a sorted row order). Null at the end or
// on a failure, as next_rows() ends. A caller that takes every row needs no batch: the walk goes
// on one row at a time.
inline const uint8_t* next_live_row(TableCursor* cursor, bool* from_sorted) {
  CursorWalk* walk = cursor_walk(cursor);
  RowSpan span;
  if (steps_in_window(cursor, walk) && step_in_window(cursor, walk, &span) && span.live()) {
    *from_sorted = false;
    return span.bytes;
  }
  return next_live_row_stepped(cursor, from_sorted);
}

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ROWS_ROW_WALK_H
