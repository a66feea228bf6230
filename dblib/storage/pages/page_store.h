// dblib/storage/pages/page_store.h: the File 3 pages and File 2 pieces an open database keeps
// between look-ups.
// The store lies under the six-slot page cache: every page the cache reads from File 3 or writes
// to it passes through store_read_page() and store_write_page(), which keep a copy, so that a
// page is read from the file once while nobody else can change it, and the root, upper and leaf
// pages of an index are not read again by every look-up. The rows a look-up reads from File 2
// come the same way through store_read_file2(), in 512-byte blocks of the file, and every write
// of File 2 is told to it (store_wrote_file2()), so that a look-up whose index pages and rows were
// read before makes no call of the host at all.
// Pages and blocks are kept only for a database that this process alone may change: one opened
// without locking (exclusively, or read-only while others may only read). With locking active
// (shared with other processes) every page and row comes from the file, as before.
// Invariants:
//   1. A kept page or block holds the bytes that the file holds there: only pages and blocks read
//      from the file or written to it whole are kept, every write of the cache and of File 2 is
//      told to the store, and a failed write forgets what it touched.
//   2. At most kStoreMaxPages pages of File 3 and kStoreMaxFile2Blocks blocks of File 2 are kept
//      per database (8 MB and 16 MB, 24 MB in all); once that many are kept, further ones are
//      read and written as before but not kept, so the ones kept first (the upper index pages
//      among them) stay. Everything is freed when the database is closed.
//   3. Nothing is kept for a handle that store_attach() was not called for (such as a handle a
//      caller builds by hand), and nothing is kept after forget_stored_pages() until pages are
//      read or written again.
//   4. The store never changes the status word and never stops the program: memory it cannot
//      get only means that a page is not kept.
//   5. A block of File 2 is kept shorter than 512 bytes only where the file ended when it was
//      read; at most one such block is kept, and it is forgotten when a write reaches past it.
#ifndef VESPRA_DBLIB_STORAGE_PAGES_PAGE_STORE_H
#define VESPRA_DBLIB_STORAGE_PAGES_PAGE_STORE_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

constexpr int32_t kStoreMaxPages = 16384;         // 8 MB of File 3 pages
constexpr int32_t kStoreMaxFile2Blocks = 32768;   // 16 MB of File 2 blocks
constexpr int32_t kStoreFile2Block = 512;         // the bytes of a File 2 block
constexpr int32_t kStoreFile2ReadMax = 8192;      // longer File 2 reads bypass the store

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
// The kept copy of page page_no where this process alone may change File 3 and the page is kept,
// else null. Its memory lasts until the database is closed, and its bytes change only when the
// page is written (store_write_page()).
const uint8_t* store_kept_page(const DbHandle* db, int32_t page_no);

// count bytes at byte offset at (from 0) of File 2 into buf, as plat_seek() and plat_read()
// would read them: the bytes read (fewer only where the file ends), or -1 on a failed read. With
// a keeping store and count up to kStoreFile2ReadMax, the kept blocks, or the blocks around the
// piece read from the file and kept; a longer piece (a scan's window) comes from the file alone.
int32_t store_read_file2(DbHandle* db, int64_t at, uint8_t* buf, int32_t count);
// Tells the store that count bytes of buf were written at byte offset at of File 2 (written) or
// that the write failed: the kept blocks it touched take the bytes, or are forgotten.
void store_wrote_file2(const DbHandle* db, int64_t at, const uint8_t* buf, int32_t count,
                       bool written);

// Forgets every kept page and block of the database (its memory stays for the ones read next).
void forget_stored_pages(const DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_PAGES_PAGE_STORE_H
