// dblib/storage/db_list.h: the library's list of open databases, in the order they were opened.
#ifndef VESPRA_DBLIB_STORAGE_DB_LIST_H
#define VESPRA_DBLIB_STORAGE_DB_LIST_H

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

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_DB_LIST_H
