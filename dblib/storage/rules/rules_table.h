// dblib/storage/rules/rules_table.h: making sure a shared database has a rules table, and counting the
// opens of that table in section 1 of File 1.
#ifndef VESPRA_DBLIB_STORAGE_RULES_RULES_TABLE_H
#define VESPRA_DBLIB_STORAGE_RULES_RULES_TABLE_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// The database's rules table ("VQSRULES", else "RULES   "), or null.
TableDef* find_rules_table(DbHandle* db);

// At a multi-user open, with the open lock held (only while locking is active): creates
// "RULES   " when the database has no rules table and writes the new dictionary to File 1,
// then counts the open in the rules table's counter of section 1. Leaves its failure in
// lib_status: 505 (creation refused; the dictionary in memory is read back from File 1),
// 502, 506, 507, or 512 for a read-only handle (nothing done).
void ensure_rules_table(DbHandle* db, uint8_t* buffer, int buffer_size);

// Adds the eight-column rules table under name through add_column() and add_table().
// 1, or 0 with status 3, 91 or the status of the dictionary operation that failed.
int create_rules_table(DbHandle* db, const char* name);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_RULES_RULES_TABLE_H
