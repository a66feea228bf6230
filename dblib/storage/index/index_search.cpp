// dblib/storage/index/index_search.cpp: the tree search and the duplicate-chain walk of column indexes.
// A search starts at the column's root page and, on every page, takes the first entry whose key
// compares greater than or equal to the search key (by the column's type), stopping at the page's
// end entry; a negative pointer (an end entry's included) leads to a child page, anything else is
// the entry reached. The root's end entry carries the index's bookkeeping, which the search
// records.
// A key's answer is trusted only after its whole duplicate chain has been walked once: a damaged
// tree or chain (bad page link, loop, failed read) and, for kind 2, an entry whose chain field is
// not a chain position leading to the entry's own first row, make the index unusable for the key,
// so a broken index never changes an answer.
// A look-up on a database shared with other processes starts from the pages in File 3, never from
// pages cached before it; otherwise the page cache keeps pages from one look-up to the next.
// Invariants: see index_search.h; no page is read that File 3 does not hold.
#include "dblib/storage/index/index_search.h"

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/base/types.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/pages/page_cache.h"

namespace dblib {

namespace {

// An existing File 3 page to read (peek_page()); null (status 14) for a page outside the file.
const uint8_t* existing_page(DbHandle* db, int64_t page_no) {
  if (page_no < 1 || page_no > index_file_pages(db)) {
    set_status(kStatusReadError);
    return nullptr;
  }
  return peek_page(db, static_cast<int32_t>(page_no));
}

// The first entry of a page whose key is the end marker or satisfies at_or_above(key), or -1.
template <typename AtOrAbove>
int scan_entries(const uint8_t* page, uint32_t end_marker, AtOrAbove at_or_above) {
  for (int i = 0; i < kIndexEntriesPerPage; ++i) {
    uint32_t entry_key = get_le_u32(page + i * kIndexEntryBytes);
    if (entry_key == end_marker || at_or_above(entry_key)) return i;
  }
  return -1;
}

// A text key as an unsigned number that orders as compare_keys() orders text keys: byte 0 first,
// each byte as a signed character.
inline uint32_t text_key_order(uint32_t key) { return __builtin_bswap32(key ^ 0x80808080u); }

// The first entry of a page whose key is the end marker or compares greater than or equal to key
// by compare_keys() for the type, or -1. The integer and text orders are compared directly, the
// others through compare_keys().
int first_entry_reached(const uint8_t* page, uint32_t key, int type, uint32_t end_marker) {
  switch (type) {
    case kTypeInteger:
    case kTypeDate:
    case kTypeTime:
    case kTypeDouble: {
      const int32_t wanted = static_cast<int32_t>(key);
      return scan_entries(page, end_marker,
                          [wanted](uint32_t k) { return static_cast<int32_t>(k) >= wanted; });
    }
    case kTypeText:
    case kTypeNote: {
      const uint32_t wanted = text_key_order(key);
      return scan_entries(page, end_marker,
                          [wanted](uint32_t k) { return text_key_order(k) >= wanted; });
    }
    default:
      return scan_entries(page, end_marker,
                          [key, type](uint32_t k) { return compare_keys(k, key, type) >= 0; });
  }
}

}  // namespace

int32_t index_file_pages(const DbHandle* db) {
  if (db == nullptr) return 0;
  int64_t bytes = file3_bytes(db);
  if (bytes <= 0) return 0;
  int64_t pages = bytes / kPageBytes;
  return pages > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pages);
}

int64_t index_chain_slot_limit(const DbHandle* db) {
  return static_cast<int64_t>(index_file_pages(db)) * kChainSlotsPerPage;
}

int index_find(DbHandle* db, uint32_t key, int column_no, IndexEntry* entry) {
  if (db == nullptr || db->cache == nullptr || column_no < 1 || column_no > db->column_count ||
      db->columns == nullptr)
    return kIndexFindFailed;
  const ColumnDef& column = db->columns[column_no - 1];
  IndexSearch& s = db->cache->search;
  s.depth = -1;
  s.root = column.index_root;
  s.type = static_cast<int16_t>(abs_type(column.type));
  s.entry_index = -1;
  const uint32_t end_marker = index_end_marker(db->kind);

  int64_t page_no = column.index_root;
  for (;;) {
    if (++s.depth >= kIndexMaxDepth) return kIndexFindFailed;
    s.path[s.depth] = static_cast<int32_t>(page_no);
    const uint8_t* page = existing_page(db, page_no);
    if (page == nullptr) return kIndexFindFailed;
    if (s.depth == 0) {
      int end = find_end_entry(page, db->kind);
      if (end < 0) return kIndexFindFailed;
      IndexEntry root_end = read_index_entry(page, end);
      s.root_end_pointer = root_end.pointer;
      s.root_end_chain = root_end.chain;
    }
    int found = first_entry_reached(page, key, s.type, end_marker);
    if (found < 0) return kIndexFindFailed;  // a page without an end entry
    s.entry_index = static_cast<int16_t>(found);
    IndexEntry e = read_index_entry(page, found);
    // A negative pointer leads down, an end entry's too: it names the child that holds the
    // keys above the page's last separator.
    if (e.pointer < 0) {
      page_no = -static_cast<int64_t>(e.pointer);
      continue;
    }
    *entry = e;
    return kIndexFindReached;
  }
}

bool read_chain_slot_at(DbHandle* db, int32_t pos, ChainSlot* slot_out) {
  int32_t page_no = 0;
  int slot = 0;
  if (!split_chain_position(db->kind, pos, &page_no, &slot)) {
    set_status(kStatusReadError);
    return false;
  }
  const uint8_t* page = existing_page(db, page_no);
  if (page == nullptr) return false;
  *slot_out = read_chain_slot(page, slot);
  return true;
}

int32_t index_next(DbHandle* db, int32_t* chain_pos) {
  const int64_t limit = index_chain_slot_limit(db);
  for (int64_t steps = 0; *chain_pos != 0; ++steps) {
    ChainSlot slot{};
    if (steps >= limit || !read_chain_slot_at(db, *chain_pos, &slot)) {
      if (steps >= limit) set_status(kStatusReadError);
      *chain_pos = 0;
      return 0;
    }
    *chain_pos = slot.next;
    if (slot.row_address > 0) return slot.row_address;
  }
  return 0;
}

namespace {

// A kind-2 chain position as the chain layout writes it: slot word offsets 1, 5, 9, ...
bool position_is_slot(int kind, int32_t pos) {
  if (kind != kDbKindVqs) return true;
  int word_offset = pos & 0xFFFF;
  return word_offset >= 1 && (word_offset - 1) % 4 == 0;
}

// Walks a whole duplicate chain once; *first_live gets its first live row (0 when none). False
// when the chain is damaged.
bool chain_is_sound(DbHandle* db, int32_t pos, int32_t* first_live) {
  *first_live = 0;
  const int64_t limit = index_chain_slot_limit(db);
  for (int64_t steps = 0; pos != 0; ++steps) {
    ChainSlot slot{};
    if (steps >= limit || !position_is_slot(db->kind, pos) || !read_chain_slot_at(db, pos, &slot))
      return false;
    if (slot.row_address > 0 && *first_live == 0) *first_live = slot.row_address;
    pos = slot.next;
  }
  return true;
}

}  // namespace

IndexKeyOutcome look_up_key(DbHandle* db, uint32_t key, int column_no, IndexKeyRows* rows) {
  *rows = IndexKeyRows{};
  // Shared with other processes, which may have changed the index since the last look-up: its
  // pages are read afresh (the ones this process changed stay).
  if (db != nullptr && db->locking_active) forget_clean_pages(db);
  IndexEntry e{};
  if (index_find(db, key, column_no, &e) != kIndexFindReached) return kKeyUnusable;
  if (e.key == index_end_marker(db->kind) || compare_keys(e.key, key, db->cache->search.type) != 0)
    return kKeyNoRows;
  const bool chained = db->kind == kDbKindVqs ? e.chain != 0 : e.chain > 0;
  if (!chained) {
    if (e.pointer <= 0) return kKeyNoRows;
    rows->first_row = e.pointer;
    return kKeyRows;
  }
  int32_t first_live = 0;
  if (!chain_is_sound(db, e.chain, &first_live)) return kKeyUnusable;
  // Kind 2: the entry's pointer must name the chain's first live row, or the chain field's
  // meaning is not the one the chain layout gives it.
  if (db->kind == kDbKindVqs && first_live != (e.pointer > 0 ? e.pointer : 0)) return kKeyUnusable;
  int32_t pos = e.chain;
  int32_t row = index_next(db, &pos);
  if (row <= 0) return kKeyNoRows;
  rows->first_row = row;
  rows->chain_pos = pos;
  rows->chained = true;
  return kKeyRows;
}

int index_lookup(DbHandle* db, uint32_t key, int column_no, int32_t* next_row,
                 int32_t* chain_pos) {
  IndexKeyRows rows;
  IndexKeyOutcome outcome = look_up_key(db, key, column_no, &rows);
  *next_row = rows.first_row;
  *chain_pos = rows.chain_pos;
  if (outcome != kKeyRows) return kIndexNoMatch;
  return rows.chained ? kIndexChainRows : kIndexSingleRow;
}

}  // namespace dblib
