// dblib/storage/open/retired_handles.h: the blocks of recently closed database handles, kept so that
// no later open is given one of their addresses.
// A call with a handle the program has closed is answered with status 3 because no open handle has
// that address. Were the block freed at once, the next Vqopendb() would often get it back, and the
// stale pointer would then name that other database. So the blocks of the last kRetiredHandles
// closed handles stay allocated; the oldest is freed when one more is retired.
// Invariants:
//   1. A retired block is never read or written again by the library: its bytes are overwritten
//      with a pattern, and under AddressSanitizer it is poisoned, so a touch is still reported.
//   2. At most kRetiredHandles blocks are kept (a few tens of kilobytes).
#ifndef VESPRA_DBLIB_STORAGE_OPEN_RETIRED_HANDLES_H
#define VESPRA_DBLIB_STORAGE_OPEN_RETIRED_HANDLES_H

#include "dblib/dblib.h"

namespace dblib {

constexpr int kRetiredHandles = 64;

// Takes the block of a closed handle (off the list of open databases, everything it owned
// already freed); frees the block retired kRetiredHandles closes ago.
void retire_handle(DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_OPEN_RETIRED_HANDLES_H
