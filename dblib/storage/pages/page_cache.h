// dblib/storage/pages/page_cache.h: the six-slot File 3 page cache of an open database.
// Owns: File 3's pages in memory: the cache (this header) and the page store (page_store.h).
// Guarantees: the invariants below, and that a page is handed out only as File 3 holds it, or as
// this process changed it.
// get_page() returns the cached copy of a 512-byte page and reads it on a miss; a page beyond the
// end of File 3 is appended as a zero page. Pages come from File 3 through the page store
// (page_store.h), which keeps them between look-ups where no other process can change the file.
// A search that only reads pages takes them with peek_page(), which hands out the store's copy
// of a kept page in place. Nothing here decodes page contents.
// Invariants:
//   1. At most six slots are in use, and a page number is in at most one slot.
//   2. A hit count never passes 30000.
//   3. The victim is never the current slot, and a dirty victim is written first.
#ifndef VESPRA_DBLIB_STORAGE_PAGES_PAGE_CACHE_H
#define VESPRA_DBLIB_STORAGE_PAGES_PAGE_CACHE_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Library-wide: 2 when a changed index page could not be written because the database is open
// read-only; 1 or 4 for a changed row buffer; 0 after a successful kind-1 buffer write.
extern int16_t write_refused;

// The cached copy of page page_no, or null (status 14, 90, 501 or 506).
uint8_t* get_page(DbHandle* db, int32_t page_no);
// Page page_no for reading only: the copy in a slot when one holds it (as get_page() hands it
// out), else the page store's kept copy without taking a slot, else as get_page(). The bytes stay
// valid until the next call that reads, writes or forgets pages; nothing may be written to them.
const uint8_t* peek_page(DbHandle* db, int32_t page_no);
// Marks the cached page changed. Returns page_no, or 0 when it is not cached.
int32_t mark_dirty(DbHandle* db, int32_t page_no);
// Writes every dirty slot. 1, or 0 with status 90.
int flush_pages(DbHandle* db);
// Forgets every cached page (after a table lock is released, once the dirty ones are written).
void invalidate_pages(DbHandle* db);
// Forgets every cached page that this process has not changed, so that the next use of each is
// read from File 3 again (pages other processes may have changed); the changed ones stay.
void forget_clean_pages(DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_PAGES_PAGE_CACHE_H
