// dblib/storage/rows/row_walk.cpp: the parts of the row walk off its hot path: making the spans of
// a window, the walk by read_row() for rows the window does not hold, the walk's bound, the end
// of a scan, and dropping a sorted row order.
#include "dblib/storage/rows/row_walk.h"

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/storage/index/index_scan.h"
#include "platform/platform.h"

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
                    : decode_row_header(row - kRowHeaderBytes).live;
    if (!live) continue;
    walk->expected_next = cursor->next;
    walk->expected_index = cursor->index_scan_active;
    return row;
  }
}

// make_spans() looks 256 bytes ahead of a header, which lies at most at the buffer's end.
static_assert(sizeof(CursorTrailer) > 256);

int32_t make_spans(TableCursor* cursor, CursorWalk* walk) {
  settle_spans(walk);
  // Offsets into the window as unsigned 32-bit numbers: an address before the window start, or
  // of 0 or below, wraps to one far beyond the last header and ends the batch.
  const WindowView window = window_view(cursor, walk);
  const int64_t room = walk->step_limit - walk->steps;
  const int32_t most = room < kRowSpanBatch ? static_cast<int32_t>(room > 0 ? room : 0) : kRowSpanBatch;
  // Where the next row lies when the rows of a table of fixed length follow each other in the
  // chain: the walk goes on there without waiting for the header's next address, and checks that
  // address as it goes.
  const uint32_t stride = walk->row_stride;
  RowSpan* span = walk->spans;
  RowSpan* const spans_end = walk->spans + most;
  uint32_t at = static_cast<uint32_t>(cursor->next) - window.start;
  for (RowHeader header; span != spans_end; ++span) {
    // Ahead, inside the cursor's block, which the trailer ends behind the buffer.
    __builtin_prefetch(window.buffer + at + 256);
    if (!span_at(window, at, span, &header)) break;
    const uint32_t following = static_cast<uint32_t>(header.next) - window.start;
    uint32_t predicted = at + stride;
    if (following == predicted) [[likely]] {
      // The compiler would take the loaded address for the predicted one, the two being equal:
      // the empty statement keeps the predicted one, so the next step need not wait for the load.
      // (A stride of 0, for rows of varying length, predicts a row that is its own next.)
      asm("" : "+r"(predicted));
      at = predicted;
    } else {
      at = following;
    }
  }
  walk->span_count = static_cast<int32_t>(span - walk->spans);
  return walk->span_count;
}

int32_t next_rows_made(TableCursor* cursor, CursorWalk* walk) {
  const DbHandle* db = cursor->db;
  settle_spans(walk);
  walk->read_from_sorted = 0;
  if (cursor->next != walk->expected_next || cursor->index_scan_active != walk->expected_index)
    walk->steps = 0;  // repositioned, or switched to or from an index, since the last row
  if (walk->steps == 0 || walk->step_limit == 0) walk->step_limit = known_chain_limit(cursor);
  if (db->kind == kDbKindVqf && cursor->sorted == nullptr &&
      !(cursor->index_scan_active && db->open_mode != kOpenModeReadOnly) &&
      window_serves(cursor, walk) && make_spans(cursor, walk) > 0) {
    walk->expected_index = cursor->index_scan_active;
    return walk->span_count;
  }
  bool from_sorted = false;
  const uint8_t* row = next_live_row_read(cursor, &from_sorted);
  if (row == nullptr) return 0;
  walk->read_span = RowSpan{row, cursor->current, cursor->row_bytes};
  walk->read_from_sorted = from_sorted ? 1 : 0;
  return 1;
}

const uint8_t* next_live_row_stepped(TableCursor* cursor, bool* from_sorted) {
  CursorWalk* walk = cursor_walk(cursor);
  *from_sorted = false;
  settle_spans(walk);   // spans a plan loop on this cursor left: the walk stands at the next
  if (cursor->next != walk->expected_next || cursor->index_scan_active != walk->expected_index)
    walk->steps = 0;  // repositioned, or switched to or from an index, since the last row
  if (walk->steps == 0 || walk->step_limit == 0) walk->step_limit = known_chain_limit(cursor);
  RowSpan span;
  while (window_serves(cursor, walk) && steps_in_window(cursor, walk) &&
         step_in_window(cursor, walk, &span)) {
    if (span.live()) return span.bytes;
  }
  return next_live_row_read(cursor, from_sorted);
}

const char* end_cursor_scan(TableCursor* cursor, int16_t code) {
  CursorWalk* walk = cursor_walk(cursor);
  settle_spans(walk);
  cursor->next = 0;
  walk->steps = 0;
  walk->expected_next = 0;
  walk->expected_index = cursor->index_scan_active;
  if (lib_status == kStatusOk) set_status(code);
  return nullptr;
}

}  // namespace dblib
