// dblib/storage/db_list.cpp: the library's list of open databases, appended in opening order.
// A handle stays in the list until the program ends (there is no close for a whole database).
#include "dblib/storage/db_list.h"

#include "dblib/base/frame.h"

namespace dblib {

DbListNode* db_list_first = nullptr;
DbListNode* db_list_last = nullptr;

void db_list_append(DbHandle* db) {
  DbListNode* node = static_cast<DbListNode*>(lib_alloc(sizeof(DbListNode)));
  node->db = db;
  node->next = nullptr;
  if (db_list_last == nullptr)
    db_list_first = node;
  else
    db_list_last->next = node;
  db_list_last = node;
}

}  // namespace dblib
