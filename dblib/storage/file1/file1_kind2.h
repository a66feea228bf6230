// dblib/storage/file1/file1_kind2.h: the three fixed 3200-byte blocks of a kind-2 File 1.
#ifndef VESPRA_DBLIB_STORAGE_FILE1_FILE1_KIND2_H
#define VESPRA_DBLIB_STORAGE_FILE1_FILE1_KIND2_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Kind 2: reads the three 3200-byte blocks and fills the handle. 1 on success, 0 on a short read
// or a block that does not check (status set).
int load_kind2_blocks(DbHandle* db, uint8_t* buf, int buf_size);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_FILE1_FILE1_KIND2_H
