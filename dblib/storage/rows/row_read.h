// dblib/storage/rows/row_read.h: reading the row at a cursor's current address into its buffer.
// Kind 1 reads File 2 through a window of the cursor's buffer: 4106 bytes (the largest row and
// its header) for a row reached by a jump, of which a cursor following an index reads only the
// part its row needs, and the whole 64 KB buffer while a walk goes on past the window it has;
// kind 2 reads one 1536-byte block at a time. Every length and address is checked against the
// window and the file before it is used.
#ifndef VESPRA_DBLIB_STORAGE_ROWS_ROW_READ_H
#define VESPRA_DBLIB_STORAGE_ROWS_ROW_READ_H

#include <cstdint>
#include <type_traits>

#include "dblib/base/byte_order.h"
#include "dblib/base/settings.h"
#include "dblib/dblib.h"
#include "dblib/storage/rows/cursors.h"

namespace dblib {

constexpr int kRowWindowBytes = 4106;
constexpr int kScanWindowBytes = 65536;   // a kind-1 cursor's buffer: the large window
constexpr int kRowHeaderBytes = 10;
// What a cursor following an index reads first of a fresh window: one row and its neighbours.
constexpr int kSingleRowBytes = 512;

// The data of the row at the cursor's current address (length 0: the length comes from the row's
// header), loading the buffer as needed; null on failure (status set) or at address 0.
uint8_t* read_row(TableCursor* cursor, int length);
// Other processes may append to File 2 only while locking is active, and not while this process
// holds the open lock: only then may a read need the File 1 header read again first.
inline bool may_reread(const DbHandle* db) {
  return lib_settings.multi_user != 0 && db->locking_active != 0 && db->lock_depth == 0;
}

// The next steps of a kind-1 walk along the row chain taken inside the window already read:
// follows cursor->next past deleted rows and past live rows that `take` refuses, setting the
// cursor's addresses and lengths and counting walk->steps for every row as read_row() and the
// walk would. take(row, row_bytes) is asked about each live row with the cursor set to it (a
// Take whose kByRowAlone is true reads nothing of the cursor's position while it decides, and is
// asked before the cursor is set; the cursor is set all the same to the row it takes and to the
// last row passed): 0 passes over the row, any other answer ends the walk there with the answer in *answer and the
// row's data returned. Returns null, having taken nothing more, as soon as the next row is not
// wholly in the window with its table's columns behind it, or the header may have to be reread
// first, or the walk's step bound is reached: read_row() and the walk then take that row as
// before. Only for a cursor that walks its chain (no sorted order, no index).
template <typename Take>
concept DecidesByRowAlone = requires { requires std::remove_cvref_t<Take>::kByRowAlone; };

template <typename Take>
inline const uint8_t* next_chain_row_in_window(TableCursor* cursor, CursorWalk* walk, Take&& take,
                                               int* answer) {
  const DbHandle* db = cursor->db;
  const int64_t start = cursor->buffer_start;
  if (start == 0) return nullptr;
  // A header at buffer offset `at` is served when at + 10 + its length <= the bytes read (capped
  // at the end of File 2) and the table's columns fit: at + 10 + column_end <= window_bytes.
  if (!walk->serve_ready || walk->serve_file2_end != db->file2_end) {
    walk->serve_near_end = db->file2_end < start + walk->window_bytes ? 1 : 0;
    int64_t served_end = static_cast<int64_t>(db->file2_end) + 1 - start;
    if (served_end > walk->buffer_valid) served_end = walk->buffer_valid;
    int64_t last_header = static_cast<int64_t>(walk->window_bytes) - kRowHeaderBytes - walk->column_end;
    if (last_header > served_end - kRowHeaderBytes) last_header = served_end - kRowHeaderBytes;
    if (last_header < 0) return nullptr;
    // Both lie in [0, the buffer's size] now.
    walk->serve_end = static_cast<int32_t>(served_end);
    walk->serve_last_header = static_cast<int32_t>(last_header);
    walk->serve_file2_end = db->file2_end;
    walk->serve_ready = 1;
  }
  // A window whose extent reaches the recorded end may have to wait for the header's reread.
  if (walk->serve_near_end && may_reread(db)) return nullptr;
  const int64_t served_end = walk->serve_end;
  const int64_t last_header = walk->serve_last_header;
  const uint8_t* buffer = cursor->buffer;
  if constexpr (!DecidesByRowAlone<Take>) {
    for (;;) {
      // Also refuses an address of 0 or below, or before the window (cursor->next < start).
      const int64_t at = static_cast<int64_t>(cursor->next) - start;
      if (static_cast<uint64_t>(at) > static_cast<uint64_t>(last_header) ||
          walk->steps >= walk->step_limit)
        return nullptr;
      const uint8_t* header = buffer + at;
      const int16_t signed_length = get_le16(header + 8);
      const int length = signed_length < 0 ? -static_cast<int>(signed_length) : signed_length;
      if (length > kRowWindowBytes - kRowHeaderBytes || at + kRowHeaderBytes + length > served_end)
        return nullptr;
      ++walk->steps;
      cursor->current = cursor->next;
      cursor->next = get_le32(header);
      cursor->previous = get_le32(header + 4);
      cursor->row_bytes = static_cast<int16_t>(length);
      cursor->row_words = static_cast<int16_t>((length + 1) / 2);
      if (signed_length <= 0) continue;
      const uint8_t* row = header + kRowHeaderBytes;
      if (int verdict = take(row, length)) {
        *answer = verdict;
        return row;
      }
    }
  }
  // A Take deciding by the row alone: the walk's position is kept in locals while it passes rows
  // (the next address, the steps, the header of the last row passed) and written to the cursor
  // once, when the loop ends; stores to the cursor would otherwise be repeated for every row, the
  // row bytes being able to alias them.
  const int64_t step_limit = walk->step_limit;
  int32_t steps = walk->steps;
  int32_t next = cursor->next;
  const uint8_t* passed = nullptr;   // the header of the last row passed
  auto commit = [&] {
    const int16_t signed_length = get_le16(passed + 8);
    const int length = signed_length < 0 ? -static_cast<int>(signed_length) : signed_length;
    walk->steps = steps;
    cursor->current = static_cast<int32_t>(start + (passed - buffer));
    cursor->next = next;
    cursor->previous = get_le32(passed + 4);
    cursor->row_bytes = static_cast<int16_t>(length);
    cursor->row_words = static_cast<int16_t>((length + 1) / 2);
  };
  for (;;) {
    const int64_t at = static_cast<int64_t>(next) - start;
    if (static_cast<uint64_t>(at) > static_cast<uint64_t>(last_header) || steps >= step_limit) break;
    const uint8_t* header = buffer + at;
    const int16_t signed_length = get_le16(header + 8);
    const int length = signed_length < 0 ? -static_cast<int>(signed_length) : signed_length;
    if (length > kRowWindowBytes - kRowHeaderBytes || at + kRowHeaderBytes + length > served_end)
      break;
    ++steps;
    passed = header;
    next = get_le32(header);
    if (signed_length <= 0) continue;
    const uint8_t* row = header + kRowHeaderBytes;
    if (int verdict = take(row, length)) {
      commit();
      *answer = verdict;
      return row;
    }
  }
  if (passed != nullptr) commit();
  return nullptr;
}

// Writes the changed range of a cursor's buffer back. 1, or 0 with status 90.
int flush_row_buffer(TableCursor* cursor);
// Brings into cursor's buffer the bytes that other cursors on the same table have changed but
// not written (kind 1).
void sync_buffers(TableCursor* cursor);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ROWS_ROW_READ_H
