// dblib/storage/pages/page_store.h: the File 3 pages an open database keeps between look-ups.
// The store lies under the six-slot page cache: every page the cache reads from File 3 or writes
// to it passes through store_read_page() and store_write_page(), which keep a copy, so that a
// page is read from the file once while nobody else can change it, and the root, upper and leaf
// pages of an index are not read again by every look-up.
// Pages are kept only for a database that this process alone may change: one opened without
// locking (exclusively, or read-only while others may only read). With locking active (shared
// with other processes) every page comes from the file, as before.
// Invariants:
//   1. A kept page holds the bytes that File 3 holds at that page: only pages read from File 3 or
//      written to it whole are kept, every write of the cache goes through store_write_page(),
//      and a failed write forgets the page.
//   2. At most kStoreMaxPages pages are kept per database; once that many are kept, further
//      pages are read and written as before but not kept, so the pages kept first (the upper
//      index pages among them) stay.
//   3. Nothing is kept for a handle that store_attach() was not called for (such as a handle a
//      caller builds by hand), and nothing is kept after forget_stored_pages() until pages are
//      read or written again.
//   4. The store never changes the status word and never stops the program: memory it cannot
//      get only means that a page is not kept.
#ifndef VESPRA_DBLIB_STORAGE_PAGES_PAGE_STORE_H
#define VESPRA_DBLIB_STORAGE_PAGES_PAGE_STORE_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

constexpr int32_t kStoreMaxPages = 16384;  // 8 MB of pages

// Library-wide counts of File 3 page traffic since the program started or the last reset, for
// the benchmarks; each costs one addition.
struct File3PageCounts {
  uint64_t asked;        // pages asked of the page cache (get_page() calls)
  uint64_t slot_hits;    // pages found in one of the cache's six slots
  uint64_t kept_hits;    // pages copied from the store instead of being read from the file
  uint64_t file_reads;   // pages read from File 3
  uint64_t file_writes;  // pages written to File 3, appended ones included
};
extern File3PageCounts file3_counts;
inline const File3PageCounts& file3_page_counts() { return file3_counts; }
inline void reset_file3_page_counts() { file3_counts = File3PageCounts{}; }

// Gives the handle a store (done when a database is opened) and takes it away again (when its
// handle is freed). Detaching a handle without a store does nothing.
void store_attach(const DbHandle* db);
void store_detach(const DbHandle* db);

// Page page_no (from 1) of File 3 into buf[512]: the kept copy, or read from the file and kept.
// 1 on success, 0 when the page cannot be read (nothing is kept then).
int store_read_page(DbHandle* db, int32_t page_no, uint8_t* buf);
// Writes buf[512] as page page_no of File 3 and keeps it. 1 on success, 0 on a failed write.
int store_write_page(DbHandle* db, int32_t page_no, const uint8_t* buf);

// Forgets every kept page of the database (its memory stays for the pages read next).
void forget_stored_pages(const DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_PAGES_PAGE_STORE_H
