// dblib/storage/open/open_table.cpp: Vqopentable() and close_opened_table(): a cursor opened with
// the current user's rights (access/), the table's rules loaded into it (rules/), and both undone
// when it is closed (rows/).
#include "dblib/storage/open/open_table.h"

#include "dblib/base/frame.h"
#include "dblib/storage/access/access.h"
#include "dblib/storage/files/db_list.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rules/rules_load.h"

namespace dblib {

int16_t close_opened_table(TableCursor* cursor) {
  free_rules(cursor->rules);
  cursor->rules = nullptr;
  return close_table_cursor(cursor);
}

}  // namespace dblib

using namespace dblib;

TableCursor* Vqopentable(DbHandle* db, const char* table) {
  if (refuse_before_start()) return nullptr;
  set_status(kStatusOk);
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return nullptr;
  }
  int16_t refusal = kStatusOk;
  TableCursor* cursor = open_user_cursor(db, table, &refusal);
  if (cursor == nullptr) {
    set_status(refusal);
    return nullptr;
  }
  if (lib_settings.rule_checking != 0 && cursor->access_level > 0) load_rules(cursor);
  return cursor;
}
