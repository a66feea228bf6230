// dblib/storage/index/new_index.cpp: new_index(), an empty column index appended to File 3.
// The root page p is the page just past the end of File 3, so get_page() appends it zeroed; its
// first entry becomes the end entry with the index's bookkeeping (pointer 1, next free chain
// slot = slot 1 of page p + 1), and page p + 1 is appended as the first, empty chain page. The
// root is marked changed, so the end entry reaches the file when the cache is flushed.
#include "dblib/storage/index/new_index.h"

#include "dblib/base/frame.h"
#include "dblib/storage/index/index_key.h"
#include "dblib/storage/index/index_search.h"
#include "dblib/storage/pages/page_cache.h"

namespace dblib {

int32_t new_index(DbHandle* db) {
  if (db == nullptr || db->cache == nullptr) {
    set_status(kStatusInvalidDbPointer);
    return 0;
  }
  const int64_t root = static_cast<int64_t>(index_file_pages(db)) + 1;
  // Chain positions carry the page in 24 (kind 1) or 16 (kind 2) bits.
  const int64_t page_limit = db->kind == kDbKindVqs ? 0x7FFF : 0x7FFFFF;
  if (root + 1 > page_limit) {
    set_status(kStatusWriteError);
    return 0;
  }
  const int32_t root_page = static_cast<int32_t>(root);
  uint8_t* page = get_page(db, root_page);
  if (page == nullptr) return 0;
  IndexEntry end{index_end_marker(db->kind), kIndexRootEndPointer,
                 chain_position(db->kind, root_page + 1, 0)};
  write_index_entry(page, 0, end);
  if (mark_dirty(db, root_page) == 0) {
    set_status(kStatusWriteError);
    return 0;
  }
  if (get_page(db, root_page + 1) == nullptr) return 0;
  return root_page;
}

}  // namespace dblib
