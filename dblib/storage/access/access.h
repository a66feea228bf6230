// dblib/storage/access/access.h: who may read and change a table.
// Two access models: table_access() over the owner and the table's passwords, and, when a valid
// password table is loaded for the current user, the permission bits of the DbHandle.
#ifndef VESPRA_DBLIB_STORAGE_ACCESS_ACCESS_H
#define VESPRA_DBLIB_STORAGE_ACCESS_ACCESS_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// 1 read and change, 0 read only, -1 none; every argument is an 8-character blank-padded name.
int table_access(const char* user, const char* owner, const char* read_password,
                 const char* modify_password);
// 1 allowed, 0 refused (operation -1 and column -1: reading).
int check_row_access(TableCursor* cursor, int operation, int column);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ACCESS_ACCESS_H
