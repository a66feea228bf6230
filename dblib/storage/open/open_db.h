// dblib/storage/open/open_db.h: opening a database: the handle, its files, its dictionary, the
// coordination with other processes, and the list of open databases.
// Owns: the top of storage, the public calls that put the subfolders below together: opening and
// closing a database (this header: Vqopendb(), Vqclosedb()), a table opened for the current user
// with its rules (open_table.h: Vqopentable()), and the value calls that read an open database's
// kind and settings (db_values.cpp).
// Guarantees: a failed open leaves nothing behind and releases the open lock; every column of an
// open database lies inside the largest row of its kind.
#ifndef VESPRA_DBLIB_STORAGE_OPEN_OPEN_DB_H
#define VESPRA_DBLIB_STORAGE_OPEN_OPEN_DB_H

#include <cstdint>

#include "dblib/dblib.h"
#include "dblib/storage/files/db_files.h"

namespace dblib {

// Opens the database named by name (cut at its first blank) of the given kind in a mode.
// Returns the registered handle, or null with status 1, 4, 20, 501, 504, 506 or 511 (or the
// status left by the rules table's creation at a multi-user open).
DbHandle* open_database(const char* name, int kind, int mode);

// Closes a handle's files and frees the handle with its directories, pending columns, extension
// arrays, page cache and lock block (what a failed open leaves behind; the handle must not be
// on the list of open databases; Vqclosedb() takes it off first). Null is allowed.
void free_handle(DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_OPEN_OPEN_DB_H
