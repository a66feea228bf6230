// dblib/storage/rows/table_locks.h: releasing the table locks a cursor holds (kind 1, multi-user).
#ifndef VESPRA_DBLIB_STORAGE_ROWS_TABLE_LOCKS_H
#define VESPRA_DBLIB_STORAGE_ROWS_TABLE_LOCKS_H

#include "dblib/dblib.h"

namespace dblib {

// Releases the table locks a cursor holds: writes its changes and the dirty index pages,
// unlocks, and writes the table's directory entry back to File 1. 1 on success, 0 with status
// 12, 503, 506 or 507.
int release_table_locks(TableCursor* cursor);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ROWS_TABLE_LOCKS_H
