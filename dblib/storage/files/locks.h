// dblib/storage/files/locks.h: the byte-range lock protocol on File 1 (kind 1, multi-user mode).
// The open lock byte is held while a process opens the database or changes File 1; table lock
// byte i stands for the table at position i of the directory.
#ifndef VESPRA_DBLIB_STORAGE_FILES_LOCKS_H
#define VESPRA_DBLIB_STORAGE_FILES_LOCKS_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Locks (unlock 0) or unlocks (unlock 1) a range of File 1 when locking is active; 0 on success
// or the DOS error (33 held by another process). Error 55 stops the program.
int lock_region(DbHandle* db, int32_t offset, int32_t length, int unlock);
// Waits n * 100 milliseconds.
void delay_ticks(int n);
// Takes the open lock byte, retrying every 500 ms up to lock_retries times (or without limit
// when wait_forever), or only deepens the nesting when this process holds it. 0 on success,
// else the last DOS error (33 when still refused).
int take_open_lock(DbHandle* db, bool wait_forever);
// Lowers the nesting depth and releases the open lock byte when it reaches 0.
void release_open_lock(DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_FILES_LOCKS_H
