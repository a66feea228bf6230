// dblib/storage/pages/page_cache.cpp: the six-slot File 3 page cache of an open database.
// get_page() returns the cached copy of a 512-byte page, reading it on a miss and appending a
// zero page when the page asked for is the one just past the end of File 3. flush_pages() writes
// the dirty slots. Pages come from and go to File 3 through the page store (page_store.h), which
// keeps them between look-ups where nobody else can change the file. Nothing here decodes page
// contents. peek_page() hands out a page in a slot or, without taking a slot, one the store keeps.
// Invariants:
//   1. At most six slots are in use, and a page number is in at most one slot; page number 0
//      marks a slot that holds no page (a failed read never leaves a page number behind).
//   2. A hit count never passes 30000.
//   3. The victim is never the current slot; among the others it is the one with the fewest hits,
//      the lowest slot on a tie, and a dirty victim is written before it is reused.
//   4. Only the page just past the end is ever appended, so File 3 never gets a hole; a
//      read-only handle never appends (status 512).
//   5. Forgetting pages never forgets a dirty one: invalidate_pages() is only used once the dirty
//      slots are written, and forget_clean_pages() keeps them.
#include "dblib/storage/pages/page_cache.h"

#include <cstring>

#include "dblib/base/frame.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/pages/page_store.h"

namespace dblib {

int16_t write_refused = 0;

namespace {

constexpr int kSlots = 6;
constexpr int16_t kMaxHits = 30000;

// Pages of File 3 as the handle knows it; a nonsensical size counts as an empty file.
int64_t file3_pages(const DbHandle* db) {
  int64_t bytes = file3_bytes(db);
  return bytes > 0 ? bytes / kPageBytes : 0;
}

int choose_slot(PageCache* cache) {
  if (cache->in_use < kSlots) return cache->in_use++;
  int victim = -1;
  for (int i = 0; i < kSlots; ++i) {
    if (i == cache->current) continue;
    if (victim < 0 || cache->hits[i] < cache->hits[victim]) victim = i;
  }
  return victim;
}

void forget_slot(PageCache* cache, int slot) {
  cache->page_no[slot] = 0;
  cache->hits[slot] = 0;
  cache->dirty[slot] = 0;
}

}  // namespace

uint8_t* get_page(DbHandle* db, int32_t page_no) {
  if (db == nullptr || db->cache == nullptr) {
    set_status(kStatusInvalidDbPointer);
    return nullptr;
  }
  PageCache* cache = db->cache;
  if (page_no < 1) {
    set_status(kStatusReadError);
    return nullptr;
  }
  ++file3_counts.asked;

  int slot = -1;
  for (int i = 0; i < cache->in_use && i < kSlots; ++i) {
    if (cache->page_no[i] == page_no) {
      slot = i;
      break;
    }
  }

  if (slot < 0) {
    int64_t end_pages = file3_pages(db);
    bool beyond = page_no >= end_pages + 1;
    slot = choose_slot(cache);
    if (cache->dirty[slot]) {
      if (!store_write_page(db, cache->page_no[slot], cache->pages[slot])) {
        set_status(kStatusWriteError);
        return nullptr;
      }
    }
    forget_slot(cache, slot);

    if (beyond && db->locking_active && db->lock_depth == 0) {
      // Another process may have appended pages: look at the header before growing the file.
      if (!reread_header(db)) {
        set_status(kStatusModeConflict);
        return nullptr;
      }
      end_pages = file3_pages(db);
      beyond = page_no >= end_pages + 1;
      if (beyond) {
        set_status(kStatusReadFile1);
        return nullptr;
      }
    }

    if (beyond) {
      if (page_no != end_pages + 1) {
        // A page number further out is a damaged link, not an append.
        set_status(kStatusReadError);
        return nullptr;
      }
      if (db->read_only) {  // growing File 3 is a write
        set_status(kStatusReadOnly);
        return nullptr;
      }
      std::memset(cache->pages[slot], 0, kPageBytes);
      if (!store_write_page(db, page_no, cache->pages[slot])) {
        set_status(kStatusWriteError);
        return nullptr;
      }
      if (db->kind == kDbKindVqs)
        db->file3_size_raw += 1;
      else
        db->file3_size_raw += kPageBytes;
    } else if (!store_read_page(db, page_no, cache->pages[slot])) {
      set_status(kStatusReadError);
      return nullptr;
    }
    cache->page_no[slot] = page_no;
  } else {
    ++file3_counts.slot_hits;
  }

  if (cache->hits[slot] < kMaxHits) ++cache->hits[slot];
  cache->current = static_cast<int16_t>(slot);
  cache->last_page = cache->pages[slot];
  return cache->pages[slot];
}

const uint8_t* peek_page(DbHandle* db, int32_t page_no) {
  if (db == nullptr || db->cache == nullptr || page_no < 1) return get_page(db, page_no);
  const PageCache* cache = db->cache;
  for (int i = 0; i < cache->in_use && i < kSlots; ++i)
    if (cache->page_no[i] == page_no) return get_page(db, page_no);  // a slot's copy comes first
  if (const uint8_t* kept = store_kept_page(db, page_no)) {
    ++file3_counts.asked;
    ++file3_counts.kept_hits;
    return kept;
  }
  return get_page(db, page_no);
}

int32_t mark_dirty(DbHandle* db, int32_t page_no) {
  if (db == nullptr || db->cache == nullptr || page_no < 1) return 0;
  PageCache* cache = db->cache;
  for (int i = 0; i < cache->in_use && i < kSlots; ++i) {
    if (cache->page_no[i] == page_no) {
      cache->dirty[i] = 1;
      db->changed = 1;
      return page_no;
    }
  }
  return 0;
}

int flush_pages(DbHandle* db) {
  if (db == nullptr || db->cache == nullptr) return 1;
  PageCache* cache = db->cache;
  for (int i = 0; i < kSlots; ++i) {
    if (!cache->dirty[i]) continue;
    if (db->open_mode == kOpenModeReadOnly) {
      // Read-only: the page stays dirty in memory and the refusal is recorded.
      write_refused = 2;
      break;
    }
    if (!store_write_page(db, cache->page_no[i], cache->pages[i])) {
      set_status(kStatusWriteError);
      return 0;
    }
    cache->dirty[i] = 0;
  }
  return 1;
}

void invalidate_pages(DbHandle* db) {
  if (db == nullptr || db->cache == nullptr) return;
  PageCache* cache = db->cache;
  cache->current = 0;
  cache->in_use = 0;
  std::memset(cache->hits, 0, sizeof cache->hits);
  std::memset(cache->dirty, 0, sizeof cache->dirty);
  std::memset(cache->page_no, 0, sizeof cache->page_no);
  cache->last_page = nullptr;
  std::memset(&cache->search, 0, sizeof cache->search);
  forget_stored_pages(db);
}

void forget_clean_pages(DbHandle* db) {
  if (db == nullptr || db->cache == nullptr) return;
  PageCache* cache = db->cache;
  for (int i = 0; i < cache->in_use && i < kSlots; ++i)
    if (!cache->dirty[i]) forget_slot(cache, i);
  forget_stored_pages(db);
}

}  // namespace dblib
