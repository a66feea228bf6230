// dblib/storage/index/new_index.h: creating an empty column index at the end of File 3.
#ifndef VESPRA_DBLIB_STORAGE_INDEX_NEW_INDEX_H
#define VESPRA_DBLIB_STORAGE_INDEX_NEW_INDEX_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Appends a new, empty index: a root page holding only its end entry (pointer 1, chain = the
// position of slot 1 of the next page) and an empty chain page behind it. Returns the root's page
// number, or 0 when a page could not be appended or marked (status from get_page(), or 90).
int32_t new_index(DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_INDEX_NEW_INDEX_H
