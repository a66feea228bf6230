// dblib/storage/open/retired_handles.cpp: keeping the blocks of the last closed database handles.
// A ring of kRetiredHandles blocks; the slot taken next holds the oldest block, which is freed.
#include "dblib/storage/open/retired_handles.h"

#include <cstring>

#include "dblib/base/memory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VESPRA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VESPRA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VESPRA_POISON(p, n) ((void)(p), (void)(n))
#define VESPRA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace dblib {

namespace {

DbHandle* retired[kRetiredHandles];
int next_slot = 0;

}  // namespace

void retire_handle(DbHandle* db) {
  if (db == nullptr) return;
  std::memset(db, 0xDD, sizeof *db);
  VESPRA_POISON(db, sizeof *db);
  DbHandle* oldest = retired[next_slot];
  retired[next_slot] = db;
  next_slot = (next_slot + 1) % kRetiredHandles;
  if (oldest != nullptr) {
    VESPRA_UNPOISON(oldest, sizeof *oldest);
    lib_free(oldest);
  }
}

}  // namespace dblib
