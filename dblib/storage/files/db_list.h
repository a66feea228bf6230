// dblib/storage/files/db_list.h: the library's list of open databases, in the order they were opened.
// A handle is on the list from a successful open to Vqclosedb().
#ifndef VESPRA_DBLIB_STORAGE_FILES_DB_LIST_H
#define VESPRA_DBLIB_STORAGE_FILES_DB_LIST_H

#include "dblib/dblib.h"

namespace dblib {

struct DbListNode {
  DbHandle* db;
  DbListNode* next;
};

extern DbListNode* db_list_first;
extern DbListNode* db_list_last;

// Appends an opened handle at the end of the list.
void db_list_append(DbHandle* db);
// Takes a handle off the list; false when it is not on it.
bool db_list_remove(DbHandle* db);
// True when db is a handle on the list. Never dereferences db, so a closed handle is answered
// safely.
bool db_is_open(const DbHandle* db);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_FILES_DB_LIST_H
