// dblib/storage/passwords.h: owner names, table passwords and the password table "passtab".
// Two access models: table_access() over the owner and the table's passwords, and, when a valid
// password table is loaded for the current user, the permission bits of the DbHandle.
#ifndef VESPRA_DBLIB_STORAGE_PASSWORDS_H
#define VESPRA_DBLIB_STORAGE_PASSWORDS_H

#include "dblib/dblib.h"

// 1 read and change, 0 read only, -1 none; every argument is an 8-character blank-padded name.
int table_access(const char* user, const char* owner, const char* read_password,
                 const char* modify_password);
// Loads the password table for the current user into the handle's bits and passtab_active.
// Returns 1 and leaves status 0.
int load_passwords(DbHandle* db);
// True when the table "passtab" of the database has the five columns of a password table.
bool passtab_layout_ok(DbHandle* db, const TableDef* table);
// 1 allowed, 0 refused (operation -1 and column -1: reading).
int check_row_access(TableCursor* cursor, int operation, int column);

#endif  // VESPRA_DBLIB_STORAGE_PASSWORDS_H
