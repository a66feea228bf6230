// dblib/storage/file1.h: the sections of a kind-1 File 1 and the three blocks of a kind-2 File 1.
// load_header() and store_header() move one section between the file and the handle; the section
// writer lays the sections out afresh from the current counts before writing.
#ifndef VESPRA_DBLIB_STORAGE_FILE1_H
#define VESPRA_DBLIB_STORAGE_FILE1_H

#include <cstdint>

#include "dblib/dblib.h"

enum { kLoadOk = 0, kLoadReadFailed = 1, kLoadBadSignature = 2, kLoadBadRequest = 3 };
constexpr int16_t kHeaderSignature = -201;
constexpr int kFile1BlockBytes = 3200;

// Section 0 header, 1 lock counters, 2 settings, 4 and 5 extension arrays, 6 table directory,
// 7 column directory. buf is the caller's work buffer for sections 6 and 7.
int load_header(DbHandle* db, int section, uint8_t* buf, int buf_size);
// Writes a section (section -1 only computes the layout and the lock parameters).
int store_header(DbHandle* db, int section, uint8_t* buf, int buf_size);
// Kind 2: reads the three 3200-byte blocks and fills the handle. 1 on success, 0 on a short read
// or a block that does not check (status set).
int load_kind2_blocks(DbHandle* db, uint8_t* buf, int buf_size);
// Rereads the header of a database open with locking, so that rows and pages appended by other
// processes become visible. 1 on success, 0 on failure.
int reread_header(DbHandle* db);

#endif  // VESPRA_DBLIB_STORAGE_FILE1_H
