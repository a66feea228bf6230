// dblib/storage/index/index_search.h: searching a column index in File 3.
// Owns: the column indexes of File 3: keys and the page layout (index_key.h, which the builder
// writes with too), the search and the duplicate chain (this header), a cursor's walk over the
// rows of one key (index_scan.h) and an empty index appended to File 3 (new_index.h).
// index_find() descends the tree of one column's index from its root to the entry that a key
// reaches; look_up_key() turns that entry into the first row of the key's answer, after checking
// the key's whole duplicate chain; index_next() walks a duplicate chain, skipping deleted slots.
// Pages are read through the page cache, and the path of the last search is kept in the cache's
// search state.
// Guarantees:
//   1. Only pages that exist in File 3 are read: a child, root or chain page number outside
//      1 .. File 3 pages ends the search (status 14), so a damaged link never grows the file.
//   2. A search descends at most five levels, the root included; a deeper tree, or a root
//      without an end entry, is a failed search.
//   3. index_next() visits at most as many slots as File 3 can hold, so a looping chain ends.
//   4. look_up_key() hands out rows only from a chain it has walked to its end without a fault.
//   5. With locking active, look_up_key() reads every page it uses from File 3 anew (except pages
//      this process has changed), so an index another process changed is seen by the next
//      look-up.
#ifndef VESPRA_DBLIB_STORAGE_INDEX_INDEX_SEARCH_H
#define VESPRA_DBLIB_STORAGE_INDEX_INDEX_SEARCH_H

#include <cstdint>

#include "dblib/dblib.h"
#include "dblib/storage/index/index_key.h"

namespace dblib {

// Results of index_find().
enum IndexFindResult {
  kIndexFindFailed = 0,   // unusable index: bad column, bad page link, too deep, no end entry,
                          // or a failed page read (status 14)
  kIndexFindReached = 1   // *entry holds the entry the key reached (possibly an end entry)
};

// Descends the index of column column_no (one-based position in the column directory) to the
// first entry of a leaf whose key compares greater than or equal to key, or to the end entry.
// Records the path, the entry number and the root's end-entry fields in db->cache->search.
int index_find(DbHandle* db, uint32_t key, int column_no, IndexEntry* entry);

// The answer of a key: its first row, and the chain position past that row's slot (0 when no
// further slot follows).
struct IndexKeyRows {
  int32_t first_row = 0;
  int32_t chain_pos = 0;
  bool chained = false;    // the rows come from a duplicate chain
};
enum IndexKeyOutcome {
  kKeyUnusable,   // the index cannot answer for this key: a failed search or a damaged chain
  kKeyNoRows,     // no row has the key
  kKeyRows        // *rows holds the answer
};

// Looks key up in the index of column column_no (one-based in the column directory). Before a
// chained answer is given, the whole duplicate chain is walked once; for kind 2 the entry's
// pointer must also name the chain's first live row.
IndexKeyOutcome look_up_key(DbHandle* db, uint32_t key, int column_no, IndexKeyRows* rows);

// look_up_key() as the three answers of a look-up: kIndexSingleRow: *next_row is the entry's row;
// kIndexChainRows: *next_row is the first live row of the duplicate chain and *chain_pos lies past
// it; kIndexNoMatch when no row has the key or the index cannot answer. *next_row and *chain_pos
// are 0 unless set as said.
enum IndexLookupResult { kIndexNoMatch = 0, kIndexSingleRow = 1, kIndexChainRows = 2 };
int index_lookup(DbHandle* db, uint32_t key, int column_no, int32_t* next_row,
                 int32_t* chain_pos);

// The next live row address of a duplicate chain from *chain_pos, advancing *chain_pos past its
// slot; 0 at the end of the chain. A damaged chain (a position that names no slot, a page outside
// File 3, a failed read, a loop) also gives 0, with *chain_pos set to 0 and status 14.
int32_t index_next(DbHandle* db, int32_t* chain_pos);

// Chain slots File 3 can hold: the bound of any chain walk in this database.
int64_t index_chain_slot_limit(const DbHandle* db);

// Reads chain slot *slot_out at chain position pos. False (status 14) when the position names no
// slot of an existing page or the page cannot be read.
bool read_chain_slot_at(DbHandle* db, int32_t pos, ChainSlot* slot_out);

// The number of pages File 3 holds.
int32_t index_file_pages(const DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_INDEX_INDEX_SEARCH_H
