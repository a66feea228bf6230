// dblib/storage/files/db_files.h: the three files of a database and their physical access.
// Owns: the bottom of storage. This header: file names (base name + digit + extension, the digit
// position kept in the handle), opening with an access-and-sharing code, exact reads and writes at
// a byte position, 512-byte File 3 pages and 1536-byte kind-2 File 2 blocks; locks.h: the
// byte-range lock protocol on File 1; db_list.h: the list of open databases. Nothing here decodes
// what the bytes mean.
// Guarantees: a short read or write is a failure; the files are reached only through platform/.
#ifndef VESPRA_DBLIB_STORAGE_FILES_DB_FILES_H
#define VESPRA_DBLIB_STORAGE_FILES_DB_FILES_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

constexpr int kPageBytes = 512;
constexpr int kBlockBytes = 1536;
// Open modes of a DbHandle: exclusive read-write; shared read-write when multi-user mode applies
// (exclusive otherwise); read-only with other processes allowed to read.
enum { kOpenModeExclusive = 0, kOpenModeShared = 1, kOpenModeReadOnly = 2 };

// Access-and-sharing codes of the files.
constexpr int kOpenExclusive = 0x12;   // read-write, deny all
constexpr int kOpenShared = 0x42;      // read-write, deny none
constexpr int kOpenReadOnly = 0x20;    // read, deny write
constexpr int kOpenSharedRead = 0x40;  // read, deny none: a shared open of a file only readable

// The extension of a kind: ".vqf", ".vqs", ".dbf"; null for another kind.
const char* db_extension(int kind);
// The longest base name that fits the name buffer with its digit, extension and terminator.
constexpr int kMaxBaseName = 75;
// Fills the handle's name buffer from a base name (at most kMaxBaseName characters) and sets the
// digit position. Returns false when the base name does not fit or the kind has no extension.
bool build_db_name(DbHandle* db, const char* base_name);
// Puts digit '1', '2' or '3' at the digit position of the handle's name.
void set_db_digit(DbHandle* db, char digit);
// Seeks to byte_pos (from 0) and transfers exactly count bytes. False on a failed seek, a short
// transfer or a bad handle.
bool read_at(int handle, int64_t byte_pos, void* buf, int32_t count);
bool write_at(int handle, int64_t byte_pos, const void* buf, int32_t count);
// Opens a file with an access-and-sharing code; a handle >= 0 or -1 (the DOS error is kept by
// the platform layer).
int open_db_file(const char* name, int code);
// The same, except that a file this process may read but not write (DOS error 5 for a code that
// asks for writing) is opened for reading instead: a shared code (deny none) becomes
// kOpenSharedRead, any other kOpenReadOnly (others may read, nobody may write). *read_only is set to true
// when that happened, and left alone otherwise.
int open_db_file_readable(const char* name, int code, bool* read_only);
// The byte size of File 3: the size field for kind 1, (size - 1) * 512 for kind 2.
int64_t file3_bytes(const DbHandle* db);
// Page page_no (from 1) of File 3 into / from buf[512]. 1 on success, 0 otherwise.
int read_page(int handle, int32_t page_no, uint8_t* buf);
int write_page(int handle, int32_t page_no, const uint8_t* buf);
// Kind-2 row block block_no (from 1) of File 2 into buf[1536]. 1 on success, 0 otherwise.
int read_block(DbHandle* db, int32_t block_no, uint8_t* buf);
int write_block(DbHandle* db, int32_t block_no, const uint8_t* buf);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_FILES_DB_FILES_H
