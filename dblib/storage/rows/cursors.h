// dblib/storage/rows/cursors.h: table cursors as the storage layer keeps them.
// A cursor is one block: the TableCursor record, its row buffer right behind it (buffer =
// cursor + 1, buffer_size bytes plus one spare byte), then a CursorWalk that only this layer
// reads. A kind-1 buffer's bytes are set as they are needed (set_buffer_to()), not at open. The
// CursorWalk bounds a walk over the chain or an index answer (so a loop ends), remembers how many
// bytes of the buffer were really read from File 2, how far the table's columns reach into a
// row, and the rows of the window the walk has handed out as spans and not yet passed
// (row_walk.h).
#ifndef VESPRA_DBLIB_STORAGE_ROWS_CURSORS_H
#define VESPRA_DBLIB_STORAGE_ROWS_CURSORS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dblib/dblib.h"

// A sorted row order attached to a cursor: a temporary file of 4-byte row addresses. (The
// public header names this record; only the library sees its fields.)
struct SortedFile {
  char name[80];              // the temporary file's name, NUL-terminated
  int32_t handle;             // platform handle, open for reading
};

namespace dblib {

// A row of the walk as storage hands it out: where its data lie in the cursor's window.
struct RowSpan {
  const uint8_t* bytes;   // the row's data, inside the cursor's buffer
  int32_t position;       // its File 2 address (kind 1: the one-based position of its header)
  // Bytes of row data as its header gives them: negative for a deleted row (the magnitude is still
  // its length). A row is at most kRowWindowBytes long.
  int16_t length;
  // A row is live when its length is greater than 0.
  bool live() const { return length > 0; }
};

// The most rows the walk hands out at once from a window.
constexpr int kRowSpanBatch = 64;

struct CursorWalk {
  int32_t steps;              // chain or index rows visited since the walk (re)started, less the
                              // spans taken or passed (span_next), which count as visited too
  int32_t expected_next;      // cursor->next as the walk last left it
  int16_t expected_index;     // cursor->index_scan_active as the walk last left it
  int32_t buffer_valid;       // bytes of the buffer read from File 2 (kind 1)
  int32_t window_bytes;       // kind 1: the extent of the window the buffer holds, in which rows
                              // are served: kRowWindowBytes, or the whole buffer while the walk
                              // reads File 2 in large pieces
  int32_t buffer_set;         // kind 1: bytes from the buffer's start that hold what the
                              // buffer shows: 0x40 until File 2's bytes were read into them
                              // (buffer_fill()); the ones beyond are set before they can be read
  // Kind 1: what next_rows() serves from the window, worked out once for the
  // window held and the recorded end of File 2 (serve_file2_end): a row header at buffer offset
  // `at` is served when at <= serve_last_header and the row ends at or before serve_end.
  // serve_ready is cleared whenever the window changes (buffer start, bytes read or extent).
  int16_t serve_ready;
  int16_t serve_near_end;     // the window's extent reaches serve_file2_end
  int32_t serve_file2_end;
  int32_t serve_last_header;
  int32_t serve_end;
  int64_t step_limit;         // most rows the walk may visit, taken from File 2's size when the
                              // walk starts (0 = not yet taken) and taken afresh before failing
  int32_t column_end;         // bytes from a row's start to the end of its table's last column:
                              // every row handed out has at least these behind it in the buffer
  uint32_t row_stride;        // kind 1: header and data of a row of a table of fixed row length
                              // (10 + its row bytes); 0 for a table whose rows vary in length
  // Kind 1: rows of the window along the chain from where the walk stood, as next_rows() made
  // them: spans[0 .. span_next) have been taken or passed, spans[span_next .. span_count) not yet.
  // Made only for the window held and the recorded end of File 2 it was served for; dropped
  // (settle_spans()) before the window changes, so they always describe the buffer's bytes.
  int32_t span_count;
  int32_t span_next;
  RowSpan spans[kRowSpanBatch];
  RowSpan read_span;          // the row next_rows() handed out as read_row() read it
  int16_t read_from_sorted;   // that row came from an attached sorted row order
};

// Sets the bytes of a kind-1 cursor's buffer from buffer_set up to `end` (at most the buffer's
// size) to 0x40, as they would be had the whole buffer been set when the cursor was opened: done
// for the bytes a row handed out may reach before they can be read, so that a look-up sets only
// the few bytes its window did not read.
inline void set_buffer_to(TableCursor* cursor, CursorWalk* walk, int64_t end) {
  if (end > cursor->buffer_size) end = cursor->buffer_size;
  if (end <= walk->buffer_set) return;
  std::memset(cursor->buffer + walk->buffer_set, 0x40, static_cast<size_t>(end - walk->buffer_set));
  walk->buffer_set = static_cast<int32_t>(end);
}
// Records that File 2's bytes were read into the first `bytes` bytes of a kind-1 buffer.
inline void buffer_read_into(CursorWalk* walk, int32_t bytes) {
  if (bytes > walk->buffer_set) walk->buffer_set = bytes;
}

// Counts the spans taken or passed as visited and drops the spans: done before the window
// changes, and whenever the walk goes on otherwise than by its spans.
inline void settle_spans(CursorWalk* walk) {
  walk->steps += walk->span_next;
  walk->span_count = 0;
  walk->span_next = 0;
}

// The list of every open cursor, newest first, linked through the cursors' own blocks: a cursor
// is on it from open_table_cursor() to close_table_cursor().
struct OpenCursorLink {
  TableCursor* cursor;
  OpenCursorLink* next;
};
extern OpenCursorLink* open_cursor_list;
// The cursor cursor_is_open() last found on the list, null when none: always an open cursor, as
// it is cleared when that cursor leaves the list. A program's calls mostly go to one cursor in a
// row, which is then known to be open without the list being walked.
extern const TableCursor* last_open_cursor;

// What the block holds behind the row buffer, at the first aligned offset after the spare byte.
struct CursorTrailer {
  CursorWalk walk;
  OpenCursorLink link;
};
inline size_t cursor_trailer_offset(int32_t buffer_bytes) {
  constexpr size_t kAlign = alignof(std::max_align_t);
  size_t end = sizeof(TableCursor) + static_cast<size_t>(buffer_bytes) + 1;
  return (end + kAlign - 1) / kAlign * kAlign;
}
inline CursorTrailer* cursor_trailer(TableCursor* cursor) {
  return reinterpret_cast<CursorTrailer*>(reinterpret_cast<uint8_t*>(cursor) +
                                          cursor_trailer_offset(cursor->buffer_size));
}

// The CursorWalk of a cursor allocated by open_table_cursor().
inline CursorWalk* cursor_walk(TableCursor* cursor) { return &cursor_trailer(cursor)->walk; }

// True when cursor is an open cursor of some database. Never dereferences cursor, so a pointer
// to a closed cursor is answered safely. (Inline: every call on a cursor asks it.)
inline bool cursor_is_open(const TableCursor* cursor) {
  if (cursor == nullptr) return false;
  if (cursor == last_open_cursor) return true;
  for (const OpenCursorLink* link = open_cursor_list; link != nullptr; link = link->next) {
    if (link->cursor == cursor) {
      last_open_cursor = cursor;
      return true;
    }
  }
  return false;
}

// Allocates and links a cursor on a table of db with the given access level; no rules are
// loaded and no access is checked. Never null (allocation stops the program).
TableCursor* open_table_cursor(DbHandle* db, TableDef* table, int16_t access_level);

// Closes an open cursor that has no selection and no rules (whoever attached them frees them
// first): writes the buffer's changes back, releases its table locks, drops a sorted row order,
// unlinks and frees it. 1, or 0 with the status of a failed write or lock release (the cursor
// is freed all the same). A cursor whose table has left the directory stops the program.
int16_t close_table_cursor(TableCursor* cursor);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ROWS_CURSORS_H
