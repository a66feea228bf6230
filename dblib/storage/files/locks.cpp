// dblib/storage/files/locks.cpp: byte-range locks on File 1 for databases shared between processes.
// lock_region() is the one place that issues a lock or unlock; the open lock byte is taken
// with retries 500 ms apart and nested within this process.
// Invariants:
//   1. Nothing is locked or unlocked while the handle's locking is inactive.
//   2. A lost network resource (DOS error 55) never returns: the program stops.
//   3. lock_depth counts how many times this process holds the open lock byte; the byte is
//      unlocked only when the depth drops from 1 to 0.
#include "dblib/storage/files/locks.h"

#include "dblib/base/frame.h"
#include "platform/platform.h"

namespace dblib {

int lock_region(DbHandle* db, int32_t offset, int32_t length, int unlock) {
  if (db == nullptr || !db->locking_active) return 0;
  plat_seek(db->file1, offset);
  int result = unlock ? plat_unlock(db->file1, static_cast<uint32_t>(offset),
                                    static_cast<uint32_t>(length))
                      : plat_lock(db->file1, static_cast<uint32_t>(offset),
                                  static_cast<uint32_t>(length));
  if (result == kDosErrNetGone) lib_fatal("server communications interupted");
  return result;
}

void delay_ticks(int n) {
  if (n <= 0) return;
  int64_t start = plat_millis();
  int64_t wait = static_cast<int64_t>(n) * 100;
  for (;;) {
    int64_t elapsed = plat_millis() - start;
    if (elapsed < 0) elapsed += 1000;  // a clock whose milliseconds wrapped past 1000
    if (elapsed >= wait) return;
    int64_t left = wait - elapsed;
    plat_sleep_ms(static_cast<int>(left < 10 ? left : 10));
  }
}

int take_open_lock(DbHandle* db, bool wait_forever) {
  if (db == nullptr) return kDosErrInvalidHandle;
  if (db->lock_depth > 0) {
    ++db->lock_depth;
    return 0;
  }
  const LockParams& lp = db->locks->params;
  int attempts = 0;
  for (;;) {
    int result = lock_region(db, lp.open_lock_offset, lp.open_lock_length, 0);
    if (result == 0) {
      db->lock_depth = 1;
      return 0;
    }
    if (result != kDosErrLock) return result;
    ++attempts;
    if (!wait_forever && attempts >= lib_settings.lock_retries) return result;
    delay_ticks(5);
  }
}

void release_open_lock(DbHandle* db) {
  if (db == nullptr || db->lock_depth <= 0) {
    if (db != nullptr) db->lock_depth = 0;
    return;
  }
  if (--db->lock_depth == 0) {
    const LockParams& lp = db->locks->params;
    lock_region(db, lp.open_lock_offset, lp.open_lock_length, 1);
  }
}

}  // namespace dblib
