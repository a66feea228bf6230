// dblib/storage/access/access.cpp: who may read and change a table.
// table_access() applies the owner and the table's read and modify passwords; check_row_access()
// applies the permission bits that load_passwords() built from the password table, and falls
// back to the cursor's own access level while no password table is in force; open_user_cursor()
// opens a cursor at the level table_access() gives, or under the password table at the level
// check_row_access() grants.
// Names are compared case-blind over 8 characters, trailing blanks not counting.
#include "dblib/storage/access/access.h"

#include <cstdint>
#include <cstring>

#include "dblib/base/frame.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/file1/file1.h"
#include "dblib/storage/rows/cursors.h"

namespace dblib {

namespace {

constexpr char kNobody[] = "NONE    ";

// Both are 8-character fields (or the 8 characters of kNobody): the same bytes need no folding.
bool same_name(const char* a, const char* b) {
  return std::memcmp(a, b, 8) == 0 || equal_padded(a, b, 8);
}

// Bit index k (1-6) stands for bit 1 << (k - 1) of a table's permission byte.
constexpr uint8_t bit_of(int k) { return static_cast<uint8_t>(1u << (k - 1)); }

}  // namespace

int table_access(const char* user, const char* owner, const char* read_password,
                 const char* modify_password) {
  if (same_name(owner, kNobody) || same_name(user, owner) || same_name(modify_password, kNobody) ||
      same_name(user, modify_password))
    return 1;
  if (same_name(read_password, kNobody) || same_name(user, read_password)) return 0;
  return -1;
}

int check_row_access(TableCursor* cursor, int operation, int column) {
  if (cursor == nullptr || cursor->db == nullptr || cursor->table == nullptr) return 0;
  DbHandle* db = cursor->db;
  if (same_name(cursor->table->name, "passtab")) return 0;
  if (!db->passtab_active) return cursor->access_level == 1 ? 1 : 0;

  int64_t t = cursor->table - db->tables + 1;  // one-based position
  if (t < 1 || t > db->table_count || t > kMaxTables) return 0;
  if (operation < -5 || operation > 5) return 0;
  int k = operation;
  if (k == 0) k = 1;
  else if (k > 2) k += 1;
  else if (k < -2) k -= 1;

  if (same_name(lib_settings.user_name, db->owner)) return 1;
  uint8_t bits = db->table_bits[t - 1];
  if (bits & bit_of(6)) return 1;
  if (k < 0) {
    for (int i = -k; i <= 6; ++i)
      if (bits & bit_of(i)) return 1;
    return 0;
  }
  if (k == 2) {
    if (!(bits & (0x02 | 0x04))) return 0;
    if (bits & 0x04) return 1;
    if (column < 0) return 1;
    if (column == 0 || column > kMaxColumns) return 0;
    return (db->column_bits[(column - 1) / 8] >> ((column - 1) % 8)) & 1;
  }
  return (bits & bit_of(k)) ? 1 : 0;
}

TableCursor* open_user_cursor(DbHandle* db, const char* table, int16_t* refusal) {
  if (db == nullptr) {
    *refusal = kStatusInvalidDbPointer;
    return nullptr;
  }
  char name[9] = {};
  if (table != nullptr)
    for (int i = 0; i < 8 && table[i] != '\0'; ++i) name[i] = table[i];
  TableDef* def = find_table(db, name);
  if (def == nullptr) {
    *refusal = kStatusTableNotFound;
    return nullptr;
  }
  return open_user_cursor_on(db, def, refusal);
}

TableCursor* open_user_cursor_on(DbHandle* db, TableDef* def, int16_t* refusal) {
  int16_t level = 0;
  if (!db->passtab_active) {
    int access = table_access(lib_settings.user_name, db->owner, def->read_password,
                              def->modify_password);
    if (access < 0) {
      *refusal = kStatusNoAccess;
      return nullptr;
    }
    level = static_cast<int16_t>(access);
  }
  TableCursor* cursor = open_table_cursor(db, def, level);
  // Under the password table a cursor may change its table when the user holds any permission
  // above reading on it.
  if (db->passtab_active) cursor->access_level = check_row_access(cursor, -2, -1) ? 1 : 0;
  return cursor;
}

}  // namespace dblib
