// dblib/storage/access/passwords.h: loading the password table "passtab" for the current user.
// A valid password table sets the permission bits of the DbHandle that check_row_access()
// (access.h) applies.
#ifndef VESPRA_DBLIB_STORAGE_ACCESS_PASSWORDS_H
#define VESPRA_DBLIB_STORAGE_ACCESS_PASSWORDS_H

#include "dblib/dblib.h"

namespace dblib {

// Loads the password table for the current user into the handle's bits and passtab_active.
// Returns 1 and leaves status 0.
int load_passwords(DbHandle* db);
// True when the table "passtab" of the database has the five columns of a password table.
bool passtab_layout_ok(DbHandle* db, const TableDef* table);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_ACCESS_PASSWORDS_H
