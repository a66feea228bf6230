// dblib/storage/open/open_table.cpp: Vqopentable(), Vqopentableat() and close_opened_table(): a
// cursor opened with the current user's rights (access/), the table's rules loaded into it
// (rules/), and both undone when it is closed (rows/).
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

namespace {

// What Vqopentable() and Vqopentableat() do once they have the table: the cursor opened with the
// user's rights (or the refusal's status), its rules loaded while rule checking is on.
TableCursor* opened(TableCursor* cursor, int16_t refusal) {
  if (cursor == nullptr) {
    set_status(refusal);
    return nullptr;
  }
  if (lib_settings.rule_checking != 0 && cursor->access_level > 0) load_rules(cursor);
  return cursor;
}

}  // namespace

TableCursor* Vqopentable(DbHandle* db, const char* table) {
  if (refuse_before_start()) return nullptr;
  set_status(kStatusOk);
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return nullptr;
  }
  int16_t refusal = kStatusOk;
  TableCursor* cursor = open_user_cursor(db, table, &refusal);
  return opened(cursor, refusal);
}

TableCursor* Vqopentableat(DbHandle* db, int16_t position) {
  if (refuse_before_start()) return nullptr;
  set_status(kStatusOk);
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return nullptr;
  }
  if (position < 0 || position >= db->table_count || db->tables == nullptr) {
    set_status(kStatusTableNotFound);
    return nullptr;
  }
  int16_t refusal = kStatusOk;
  TableCursor* cursor = open_user_cursor_on(db, &db->tables[position], &refusal);
  return opened(cursor, refusal);
}
