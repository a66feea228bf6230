// dblib/storage/index/index_scan.cpp: a cursor's walk over the rows of one key of a column index.
// follow_index_key() looks the key up (look_up_key() checks the whole duplicate chain before the
// answer is trusted) and keeps the answer in the cursor: the first row, then the chain position
// of the slots still to come. index_scan_next() hands out one row address at a time; a chain
// that breaks during the walk ends the scan with status 14 once the rows already read are out,
// so an incomplete answer is never passed off as a complete one. The index state belongs to the
// cursor; other cursors and sub-selects never change it.
#include "dblib/storage/index/index_scan.h"

#include "dblib/base/status.h"
#include "dblib/storage/index/index_key.h"
#include "dblib/storage/index/index_search.h"

namespace dblib {

namespace {

constexpr int16_t kFlagIndexChain = 0x40;  // kind 2: the index answer continues in a chain

}  // namespace

void clear_index_scan(TableCursor* cursor) {
  cursor->index_scan_active = 0;
  cursor->index_next_row = 0;
  cursor->index_chain_pos = 0;
  cursor->index_chain_steps = 0;
  cursor->flags = static_cast<int16_t>(cursor->flags & ~kFlagIndexChain);
}

bool follow_index_key(TableCursor* cursor, int column_no, uint32_t key) {
  DbHandle* db = cursor->db;
  const int16_t status_before = lib_status;
  IndexKeyRows rows;
  IndexKeyOutcome outcome = look_up_key(db, key, column_no, &rows);
  if (outcome == kKeyUnusable) {
    // The row chain answers instead; a damaged index is no failure of the clause.
    set_status(status_before);
    return false;
  }
  cursor->index_scan_active = 1;
  if (outcome == kKeyRows) {
    cursor->index_next_row = rows.first_row;
    cursor->index_chain_pos = rows.chain_pos;
    if (db->kind == kDbKindVqs && rows.chain_pos != 0)
      cursor->flags = static_cast<int16_t>(cursor->flags | kFlagIndexChain);
  }
  return true;
}

int32_t index_scan_next(TableCursor* cursor) {
  DbHandle* db = cursor->db;
  if (cursor->index_chain_pos < 0) {
    // The chain broke after the previous row: the answer is incomplete, so the scan says so.
    cursor->index_chain_pos = 0;
    set_status(kStatusReadError);
    return 0;
  }
  const int32_t row = cursor->index_next_row;
  cursor->index_next_row = 0;
  const int16_t status_before = lib_status;
  const int64_t limit = index_chain_slot_limit(db);
  while (cursor->index_chain_pos != 0) {
    ChainSlot slot{};
    if (cursor->index_chain_steps >= limit ||
        !read_chain_slot_at(db, cursor->index_chain_pos, &slot)) {
      cursor->index_chain_pos = -1;  // reported when the next row is asked for
      break;
    }
    ++cursor->index_chain_steps;
    cursor->index_chain_pos = slot.next;
    if (slot.row_address > 0) {
      cursor->index_next_row = slot.row_address;
      break;
    }
  }
  set_status(status_before);  // the row handed out now is sound
  if (cursor->index_chain_pos == 0)
    cursor->flags = static_cast<int16_t>(cursor->flags & ~kFlagIndexChain);
  if (row == 0 && cursor->index_chain_pos < 0) {
    cursor->index_chain_pos = 0;
    set_status(kStatusReadError);
  }
  return row;
}

}  // namespace dblib
