// dblib/storage/open/open_table.h: a table opened for the current user, and closed again.
// Vqopentable() (dblib.h) opens a cursor with the user's access level and, while rule checking is
// on and the level allows changes, loads the table's rules into it; close_opened_table() frees
// what the opening attached and closes the cursor.
#ifndef VESPRA_DBLIB_STORAGE_OPEN_OPEN_TABLE_H
#define VESPRA_DBLIB_STORAGE_OPEN_OPEN_TABLE_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Frees the rules of an open cursor that has no selection (the query layer frees a selection
// first) and closes it as close_table_cursor() does: 1, or 0 with the status of the failure.
int16_t close_opened_table(TableCursor* cursor);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_OPEN_OPEN_TABLE_H
