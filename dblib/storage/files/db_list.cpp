// dblib/storage/files/db_list.cpp: the library's list of open databases, appended in opening order.
// A handle stays in the list until Vqclosedb() takes it off.
#include "dblib/storage/files/db_list.h"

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

bool db_list_remove(DbHandle* db) {
  DbListNode* previous = nullptr;
  for (DbListNode** link = &db_list_first; *link != nullptr; link = &(*link)->next) {
    DbListNode* node = *link;
    if (node->db != db) {
      previous = node;
      continue;
    }
    *link = node->next;
    if (db_list_last == node) db_list_last = previous;
    lib_free(node);
    return true;
  }
  return false;
}

bool db_is_open(const DbHandle* db) {
  if (db == nullptr) return false;
  for (const DbListNode* node = db_list_first; node != nullptr; node = node->next)
    if (node->db == db) return true;
  return false;
}

}  // namespace dblib
