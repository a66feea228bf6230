// dblib/storage/access/access.h: who may read and change a table.
// Owns: the access models (this header), the password table loaded for the current user
// (passwords.h) and Vquser(), which makes a name the current user.
// Guarantees: the permission bits describe the current user only (every Vqopendb() and Vquser()
// rebuilds them); a missing or malformed password table is no error, only not in force; the
// password table itself cannot be read through a cursor while it is in force.
// Two access models: table_access() over the owner and the table's passwords, and, when a valid
// password table is loaded for the current user, the permission bits of the DbHandle;
// open_user_cursor() opens a cursor with the rights the current user has.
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

// True when the current user may read rows through the cursor now: always without a password
// table, else by the password table's rights on the cursor's table.
inline bool may_read_rows(TableCursor* cursor) {
  return !cursor->db->passtab_active || check_row_access(cursor, -1, -1);
}

// A cursor on the named table (at most 8 characters of name count) for the current user, with the
// access level the user has on it, as Vqopentable() opens one but without loading rules. Null
// with the refusal in *refusal: 3 no database, 5 no such table, 6 no access.
TableCursor* open_user_cursor(DbHandle* db, const char* table, int16_t* refusal);
// The same for a table of the database's directory (def one of db->tables): 6 no access.
TableCursor* open_user_cursor_on(DbHandle* db, TableDef* def, int16_t* refusal);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ACCESS_ACCESS_H
