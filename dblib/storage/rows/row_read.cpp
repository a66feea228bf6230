// dblib/storage/rows/row_read.cpp: read_row(), flush_row_buffer() and sync_buffers().
// Kind 1: File 2 is addressed by one-based byte position; a row is a 10-byte header (next row,
// previous row, signed data length: negative = deleted) followed by its data, and is read through
// a window of the cursor's buffer: a fresh window starts at the row asked for and is 4106 bytes,
// or the whole buffer (64 KB) when the row lies just past the window the buffer held, so that a
// walk along the chain reads File 2 in large pieces while a jump to a single row reads only what
// the row can need. Kind 2: File 2 is a run of 1536-byte blocks; a row at
// one-based word offset w of a block has its next link at bytes 2w-2..2w+1, its length in words
// at 2w+2 and its data from 2w+4.
// Guarantees:
//   1. A row is handed out only when its header and all of its data lie inside the bytes that
//      were really read from File 2 and inside the known end of File 2; otherwise status 14.
//   2. A failed read leaves the buffer marked empty, so stale bytes are never served. An address
//      or length refused before any read leaves the buffer, and the changes it holds, as it was.
//   3. In multi-user mode, without the open lock, a window whose extent reaches the recorded end
//      of File 2 makes the header be reread first, so rows appended by other processes are seen
//      (the extent is that of the window held, large or small).
//   4. Behind every row handed out lie at least the bytes up to the end of its table's last
//      column (CursorWalk::column_end, at most the largest row), whatever the row's own length:
//      kind 1 reads a fresh window starting at a row that lies too near the end of the current
//      one; kind 2 refuses (status 14) a row placed so near the end of its block that its
//      columns would run past it. Bytes beyond the row's own length belong to no value of it.
//   5. A cursor following an index reads a fresh window away from the one it held only as far as
//      its row needs (at least kSingleRowBytes); what it has not read it never serves.
#include "dblib/storage/rows/row_read.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/pages/page_cache.h"
#include "dblib/storage/pages/page_store.h"
#include "dblib/storage/rows/cursors.h"
#include "platform/platform.h"

namespace dblib {

namespace {

// A look-up's windows and kind-2 blocks go through the kept blocks of File 2; a scan's large
// windows come from the file alone.
static_assert(kRowWindowBytes <= kStoreFile2ReadMax && kBlockBytes <= kStoreFile2ReadMax);
static_assert(kScanWindowBytes > kStoreFile2ReadMax);

uint8_t* fail(TableCursor* cursor, int16_t code) {
  if (cursor != nullptr) {
    cursor->buffer_start = 0;
    settle_spans(cursor_walk(cursor));
    cursor_walk(cursor)->buffer_valid = 0;
    cursor_walk(cursor)->serve_ready = 0;
  }
  set_status(code);
  return nullptr;
}

// A request refused before the buffer was touched: the buffer keeps its window or block, and
// with them the changes it holds.
uint8_t* refuse(int16_t code) {
  set_status(code);
  return nullptr;
}

// One past the last byte position in use in File 2.
int64_t file2_limit(const DbHandle* db) { return static_cast<int64_t>(db->file2_end) + 1; }

uint8_t* row_in_file(TableCursor* cursor, uint8_t* header) {
  int length = std::abs(static_cast<int>(get_le16(header + 8)));
  cursor->next = get_le32(header);
  cursor->previous = get_le32(header + 4);
  cursor->row_bytes = static_cast<int16_t>(length);
  cursor->row_words = static_cast<int16_t>((length + 1) / 2);
  return header + kRowHeaderBytes;
}

uint8_t* row_appended(TableCursor* cursor, int64_t pos, int length) {
  cursor->next = 0;
  cursor->previous = cursor->table->last_row;
  cursor->row_bytes = static_cast<int16_t>(length);
  cursor->row_words = static_cast<int16_t>((length + 1) / 2);
  return cursor->buffer + (pos - cursor->buffer_start) + kRowHeaderBytes;
}

// Bytes a row at pos needs inside [pos, limit): its header, and the larger of the asked length and
// the header's own length. -1 when the header itself does not fit, or when its length is beyond
// the largest row (no window of the largest row's size could hold it).
int64_t row_span(const uint8_t* header, int64_t pos, int64_t limit, int asked) {
  if (pos + kRowHeaderBytes > limit) return -1;
  int own = std::abs(static_cast<int>(get_le16(header + 8)));
  if (own > kRowWindowBytes - kRowHeaderBytes) return -1;
  return kRowHeaderBytes + std::max(own, asked);
}

// True when the table's columns, for a row whose header is at byte `at` of the buffer, end inside
// the window.
bool columns_fit_window(TableCursor* cursor, int64_t at) {
  const CursorWalk* walk = cursor_walk(cursor);
  return at + kRowHeaderBytes + walk->column_end <= walk->window_bytes;
}

// The extent of a fresh window starting at pos: the whole buffer when pos lies past the start of
// the window held and no further than its extent (the walk goes on forward), else a small one; a
// cursor following an index jumps from row to row and always takes a small one.
// The part of the buffer beyond a small window is set to 0x40 before it first takes File 2's
// bytes, as the whole buffer would have been at open.
int32_t fresh_window_bytes(TableCursor* cursor, int64_t pos) {
  CursorWalk* walk = cursor_walk(cursor);
  int64_t start = cursor->buffer_start;
  bool onward = start != 0 && pos > start && pos - start <= walk->window_bytes;
  if (!onward || cursor->index_scan_active || cursor->buffer_size <= kRowWindowBytes)
    return kRowWindowBytes;
  if (!walk->buffer_filled) {
    std::memset(cursor->buffer + kRowWindowBytes, 0x40,
                static_cast<size_t>(cursor->buffer_size - kRowWindowBytes));
    walk->buffer_filled = 1;
  }
  return cursor->buffer_size;
}

// Reads a fresh window of window_bytes at pos into the cursor's buffer, small pieces through the
// kept blocks of File 2 (page_store.h), so that a look-up whose rows were read before reads nothing;
// held_start is where the window held before started (0: none). A cursor following an index is
// handed the rows of one key, far apart as often as not: when its row lies elsewhere than just
// behind the window held, it reads only the first kSingleRowBytes, and the rest of the window only
// when the row at pos does not lie wholly in them; the rows of a key that lie close together are
// read in whole windows. Returns the bytes read (fewer than asked only at the end of File 2), or
// -1 on a failed read.
int32_t read_window(TableCursor* cursor, int64_t pos, int32_t window_bytes, int length,
                    int64_t held_start) {
  DbHandle* db = cursor->db;
  bool close_behind = held_start != 0 && pos > held_start && pos - held_start <= kRowWindowBytes;
  bool one_row = cursor->index_scan_active && cursor->sorted == nullptr && !close_behind &&
                 window_bytes > kSingleRowBytes;
  int32_t first = one_row ? kSingleRowBytes : window_bytes;
  int32_t got = store_read_file2(db, pos - 1, cursor->buffer, first);
  if (!one_row || got < first) return got;
  int64_t span = row_span(cursor->buffer, pos, pos + got, length);
  if (span >= 0 && span <= got) return got;
  int32_t rest = store_read_file2(db, pos - 1 + got, cursor->buffer + got, window_bytes - got);
  return rest < 0 ? -1 : got + rest;
}

// Every case of a kind-1 read: the window, a row being appended, and a fresh read.
[[gnu::noinline]] uint8_t* read_row_vqf(TableCursor* cursor, int length) {
  DbHandle* db = cursor->db;
  CursorWalk* walk = cursor_walk(cursor);
  int64_t pos = cursor->current;
  if (pos == 0) return nullptr;
  if (pos < 0 || length < 0 || length > kRowWindowBytes - kRowHeaderBytes)
    return refuse(kStatusReadError);

  bool reread = false;
  int64_t start = cursor->buffer_start;
  if ((start == 0 || db->file2_end < start + walk->window_bytes) && may_reread(db)) {
    if (!reread_header(db)) return refuse(kStatusReadFile1);
    reread = true;
  }

  // The row may already be in the window: the bytes read, capped at the end of File 2.
  int64_t window_end = std::min(start + walk->buffer_valid, file2_limit(db));
  if (start != 0 && pos >= start && pos + kRowHeaderBytes <= window_end) {
    uint8_t* header = cursor->buffer + (pos - start);
    int64_t span = row_span(header, pos, window_end, length);
    if (span >= 0 && pos + span <= window_end && columns_fit_window(cursor, pos - start))
      return row_in_file(cursor, header);
  }

  // A row being appended just after the end of File 2 (only a caller that gives the length).
  if (length > 0 && pos == file2_limit(db)) {
    if (start == 0) {
      settle_spans(walk);
      cursor->buffer_start = static_cast<int32_t>(pos);
      walk->buffer_valid = 0;
      walk->window_bytes = kRowWindowBytes;
      walk->serve_ready = 0;
      return row_appended(cursor, pos, length);
    }
    if (pos >= start && pos + kRowHeaderBytes + length <= start + walk->window_bytes)
      return row_appended(cursor, pos, length);
  }

  // A fresh window starting at the row.
  if (!flush_row_buffer(cursor)) return nullptr;
  int32_t window_bytes = fresh_window_bytes(cursor, pos);
  settle_spans(walk);
  cursor->buffer_start = static_cast<int32_t>(pos);
  cursor->changed_start = 0;
  cursor->changed_count = 0;
  walk->buffer_valid = 0;
  walk->window_bytes = window_bytes;
  walk->serve_ready = 0;
  if (pos > db->file2_end && !reread && may_reread(db)) {
    if (!reread_header(db)) return fail(cursor, kStatusReadFile1);
  }
  if (pos > db->file2_end) {
    if (length > 0 && pos == file2_limit(db)) return row_appended(cursor, pos, length);
    return fail(cursor, kStatusReadError);  // an address outside File 2
  }
  int32_t got = read_window(cursor, pos, window_bytes, length, start);
  if (got < 0) got = 0;
  bool reaches_end = pos - 1 + got >= db->file2_end;
  bool covers_asked = got >= kRowHeaderBytes + length;
  if (!reaches_end && !covers_asked) return fail(cursor, kStatusReadError);
  walk->buffer_valid = got;

  window_end = std::min(pos + got, file2_limit(db));
  int64_t span = row_span(cursor->buffer, pos, window_end, length);
  if (span < 0 || pos + span > window_end) return fail(cursor, kStatusReadError);
  sync_buffers(cursor);
  return row_in_file(cursor, cursor->buffer);
}

// The common case of a scan: a row that lies wholly inside the window already read, when the
// header need not be reread first. Tests exactly what read_row_vqf() tests before it hands out a
// row from the window, and leaves every other case, untouched, to it.
inline uint8_t* read_row_vqf_in_window(TableCursor* cursor, int length) {
  const DbHandle* db = cursor->db;
  int64_t pos = cursor->current;
  int64_t start = cursor->buffer_start;
  if (pos <= 0 || start == 0 || length < 0 || length > kRowWindowBytes - kRowHeaderBytes)
    return read_row_vqf(cursor, length);
  const CursorWalk* walk = cursor_walk(cursor);
  if (db->file2_end < start + walk->window_bytes && may_reread(db)) return read_row_vqf(cursor, length);
  int64_t window_end = std::min(start + walk->buffer_valid, file2_limit(db));
  if (pos < start || pos + kRowHeaderBytes > window_end) return read_row_vqf(cursor, length);
  uint8_t* header = cursor->buffer + (pos - start);
  int64_t span = row_span(header, pos, window_end, length);
  if (span < 0 || pos + span > window_end || !columns_fit_window(cursor, pos - start))
    return read_row_vqf(cursor, length);
  return row_in_file(cursor, header);
}

uint8_t* read_row_vqs(TableCursor* cursor) {
  DbHandle* db = cursor->db;
  uint32_t address = static_cast<uint32_t>(cursor->current);
  int word = static_cast<int16_t>(address >> 16);
  int block = std::abs(static_cast<int>(static_cast<int16_t>(address & 0xFFFF)));
  if (word < 1) return nullptr;
  if (block == 0 || 2 * word + 4 + cursor_walk(cursor)->column_end > kBlockBytes)
    return refuse(kStatusReadError);
  if (block != cursor->buffer_start) {
    if (!flush_row_buffer(cursor)) return nullptr;
    cursor->buffer_start = block;
    // A cursor following an index reads its blocks through the kept blocks of File 2; a walk
    // along the chain reads each block once and keeps none.
    bool read = cursor->index_scan_active
                    ? store_read_file2(db, static_cast<int64_t>(block - 1) * kBlockBytes,
                                       cursor->buffer, kBlockBytes) == kBlockBytes
                    : read_block(db, block, cursor->buffer) != 0;
    if (!read) {
      cursor->changed_count = 0;
      return fail(cursor, kStatusReadError);
    }
  }
  const uint8_t* at = cursor->buffer + 2 * word - 2;
  int words = get_le16(at + 4);
  if (words < 0 || 2 * word + 4 + 2 * words > kBlockBytes) {
    set_status(kStatusReadError);
    return nullptr;
  }
  cursor->next = get_le32(at);
  cursor->row_bytes = static_cast<int16_t>(2 * words);
  cursor->row_words = static_cast<int16_t>(words);
  return cursor->buffer + 2 * word + 4;
}

}  // namespace

uint8_t* read_row(TableCursor* cursor, int length) {
  if (cursor == nullptr || cursor->db == nullptr) {
    set_status(kStatusInvalidTable);
    return nullptr;
  }
  if (cursor->db->kind == kDbKindVqf) return read_row_vqf_in_window(cursor, length);
  if (cursor->db->kind == kDbKindVqs) return read_row_vqs(cursor);
  set_status(kStatusReadError);
  return nullptr;
}

int flush_row_buffer(TableCursor* cursor) {
  if (cursor->changed_count == 0) return 1;
  DbHandle* db = cursor->db;
  if (db->kind == kDbKindVqs) {
    if (db->open_mode == kOpenModeReadOnly) {
      write_refused = 4;
      return 1;
    }
    bool written = write_block(db, cursor->buffer_start, cursor->buffer) != 0;
    store_wrote_file2(db, static_cast<int64_t>(cursor->buffer_start - 1) * kBlockBytes,
                      cursor->buffer, kBlockBytes, written);
    if (!written) {
      set_status(kStatusWriteError);
      return 0;
    }
    cursor->changed_start = 0;
    cursor->changed_count = 0;
    return 1;
  }
  if (db->open_mode == kOpenModeReadOnly) {
    write_refused = 1;
    return 1;
  }
  int64_t from = static_cast<int64_t>(cursor->changed_start) - cursor->buffer_start;
  int count = cursor->changed_count;
  if (cursor->buffer_start == 0 || from < 0 || count < 0 ||
      from + count > cursor_walk(cursor)->window_bytes) {
    set_status(kStatusWriteError);
    return 0;
  }
  int64_t at = static_cast<int64_t>(cursor->changed_start) - 1;
  bool written =
      plat_seek(db->file2, at) == at && plat_write(db->file2, cursor->buffer + from, count) == count;
  store_wrote_file2(db, at, cursor->buffer + from, count, written);
  if (!written) {
    set_status(kStatusWriteError);
    return 0;
  }
  cursor->changed_start = 0;
  cursor->changed_count = 0;
  write_refused = 0;
  return 1;
}

void sync_buffers(TableCursor* cursor) {
  DbHandle* db = cursor->db;
  if (db->kind != kDbKindVqf || cursor->buffer_start == 0) return;
  int64_t mine_from = cursor->buffer_start;
  int64_t mine_to = mine_from + cursor_walk(cursor)->buffer_valid;
  for (TableCursor* other = db->cursors; other != nullptr; other = other->next_cursor) {
    if (other == cursor || other->table != cursor->table || other->changed_count <= 0 ||
        other->buffer_start == 0)
      continue;
    int64_t from = std::max<int64_t>({other->changed_start, mine_from, other->buffer_start});
    int64_t to = std::min<int64_t>({static_cast<int64_t>(other->changed_start) + other->changed_count,
                                    mine_to,
                                    static_cast<int64_t>(other->buffer_start) + cursor_walk(other)->window_bytes});
    if (from < to)
      std::memcpy(cursor->buffer + (from - mine_from), other->buffer + (from - other->buffer_start),
                  static_cast<size_t>(to - from));
  }
}

}  // namespace dblib
