// tests/storage/access/passwords_model_test.cpp: the two access models as cursors see them: owner and
// table passwords while no password table is in force, the permission bits of "passtab"
// otherwise, and Vquser() recomputing them for every open database.
#include <string>

#include "dblib/storage/access/access.h"
#include "dblib/storage/access/passwords.h"
#include "tests/storage/rows/cursor_fixture.h"

using namespace dblib;

namespace {

// Opening and reading one table as the current user: -1 refused at open, 0 opened but the first
// row refused, 1 read. *level is the cursor's access level when it opened.
int try_read(DbHandle* db, const char* table, int* level = nullptr) {
  TableCursor* cursor = Vqopentable(db, table);
  if (cursor == nullptr) {
    EXPECT_EQ(CursorTest::status(), kStatusNoAccess);
    return -1;
  }
  if (level != nullptr) *level = cursor->access_level;
  const char* row = Vqnextrow(cursor);
  int16_t code = CursorTest::status();
  Vqclosetable(cursor);
  if (row != nullptr) return 1;
  EXPECT_EQ(code, kStatusNoAccess);
  return 0;
}

const char* kGranted = R"(database G kind 1
owner BOSS
table CUST
  read_password CREAD
  modify_password CWRITE
  column NAME text 8
  row A
end
table ORDERS
  column AMOUNT integer
  column QTY integer
  column ITEM text 8
  row 1 | 2 | X
end
table SECRET
  read_password SREAD
  column NAME text 8
  row S
end
table WIDE
  column NAME text 8
  row W
end
password_table
  grant PUBLIC CUST 1
  grant joe ORDERS 2 columns QTY ITEM NOSUCH
  grant ANN ORDERS 2
  grant ANN ORDERS 2 columns AMOUNT
  grant none WIDE 3
  grant JOE SECRET 0
  grant JOE NOTABLE 5
end
)";

}  // namespace

class PasswordModel : public CursorTest {};

TEST_F(PasswordModel, OwnerAndTablePasswordsWithoutPasswordTable) {
  DbHandle* free_db = open_built(
      "database F kind 1\ntable T\n  read_password R\n  modify_password M\n  column N text 8\n"
      "  row x\nend\n",
      "FREE");
  DbHandle* owned = open_built(
      "database O kind 1\nowner BOSS\ntable RO\n  modify_password WRITER\n  column N text 8\n"
      "  row x\nend\ntable T\n  read_password R\n  modify_password M\n  column N text 8\n"
      "  row x\nend\n",
      "OWNED");
  ASSERT_NE(free_db, nullptr);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->passtab_active, 0);
  struct Case {
    const char* user;
    DbHandle* db;
    const char* table;
    int read, level;
  };
  const Case kCases[] = {
      {"ANYONE", free_db, "T", 1, 1},  // no owner: everybody may change every table
      {"ANYONE", owned, "RO", 1, 0},   // read password NONE: everybody reads
      {"writer", owned, "RO", 1, 1},
      {"boss", owned, "RO", 1, 1},
      {"ANYONE", owned, "T", -1, -1},
      {"r", owned, "T", 1, 0},
      {"M", owned, "T", 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.user) + " " + c.table);
    Vquser(nullptr, c.user);
    int level = -1;
    EXPECT_EQ(try_read(c.db, c.table, &level), c.read);
    EXPECT_EQ(level, c.level);
  }
}

TEST_F(PasswordModel, PasswordTableDecidesWhoReadsAndChanges) {
  DbHandle* db = open_built(kGranted, "GRANT");
  ASSERT_NE(db, nullptr);
  struct Case {
    const char* user;
    const char* table;
    int read, level;
  };
  const Case kCases[] = {
      {"JOE", "CUST", 1, 0},      // "PUBLIC" in capitals applies to everybody
      {"JOE", "ORDERS", 1, 1},    // level 2 on some columns
      {"Joe", "SECRET", 0, 0},    // level 0 grants nothing; the table's read password is not asked
      {"JOE", "WIDE", 1, 1},      // "none" applies to everybody
      {"ANN", "ORDERS", 1, 1},
      {"STRANGER", "ORDERS", 0, 0},
      {"STRANGER", "passtab", 0, 0},  // the password table itself is never read while in force
      {"BOSS", "SECRET", 1, 1},       // the owner may do everything
      {"BOSS", "passtab", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.user) + " " + c.table);
    Vquser(db, c.user);
    EXPECT_EQ(db->passtab_active, 1);
    int level = -1;
    EXPECT_EQ(try_read(db, c.table, &level), c.read);
    EXPECT_EQ(level, c.level);
  }
}

TEST_F(PasswordModel, LevelTwoWithAndWithoutColumns) {
  DbHandle* db = open_built(kGranted, "LEVEL2");
  ASSERT_NE(db, nullptr);
  TableDef* orders = find_table(db, "ORDERS");
  ASSERT_NE(orders, nullptr);
  int t = static_cast<int>(orders - db->tables);

  Vquser(db, "JOE");
  EXPECT_EQ(db->table_bits[t], 0x02);
  TableCursor* cursor = Vqopentable(db, "ORDERS");
  ASSERT_NE(cursor, nullptr);
  // Columns within ORDERS: 1 AMOUNT, 2 QTY, 3 ITEM.
  struct Case {
    int column, allowed;
  };
  for (Case c : {Case{-1, 1}, Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 0}}) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(check_row_access(cursor, 2, c.column), c.allowed);
  }
  Vqclosetable(cursor);

  // ANN's row without columns comes first and wins over her column-restricted row.
  Vquser(db, "ann");
  EXPECT_EQ(db->table_bits[t], 0x04);
  cursor = Vqopentable(db, "ORDERS");
  ASSERT_NE(cursor, nullptr);
  for (int column : {0, 1, 2, 3, 700}) EXPECT_EQ(check_row_access(cursor, 2, column), 1);
  Vqclosetable(cursor);
}

TEST_F(PasswordModel, OperationsMapToPermissionBits) {
  DbHandle* db = open_built(kGranted, "BITS");
  ASSERT_NE(db, nullptr);
  Vquser(db, "STRANGER");
  TableCursor* cursor = Vqopentable(db, "WIDE");
  ASSERT_NE(cursor, nullptr);
  int t = static_cast<int>(cursor->table - db->tables);
  struct Case {
    uint8_t bits;
    int operation;
    int allowed;
  };
  const Case kCases[] = {
      {0x01, 1, 1},  {0x01, 0, 1},   {0x01, 3, 0},   {0x08, 3, 1},  {0x10, 4, 1},  {0x08, 4, 0},
      {0x20, 4, 1},  {0x20, -1, 1},  {0x01, -1, 1},  {0x00, -1, 0}, {0x01, -2, 0}, {0x04, -2, 1},
      {0x08, -3, 1}, {0x04, -3, 0},  {0x10, -4, 1},  {0x08, -4, 0}, {0x10, -5, 0}, {0x20, -5, 1},
      {0x3F, 6, 0},  {0x3F, -6, 0},  {0x20, 2, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.bits) + " op " + std::to_string(c.operation));
    db->table_bits[t] = c.bits;
    EXPECT_EQ(check_row_access(cursor, c.operation, -1), c.allowed);
  }
  Vqclosetable(cursor);
}

TEST_F(PasswordModel, MalformedPasswordTablesAreIgnored) {
  struct Variant {
    const char* what;
    const char* table;
  };
  const Variant kVariants[] = {
      {"four columns",
       "table passtab\n  column pwuserid text 8\n  column pwtable text 8\n  column pwperm integer\n"
       "  column pwupdcol integer\n  row a | SECRET | 1 | 0\nend\n"},
      {"six columns",
       "table passtab\n  column pwuserid text 8\n  column pwtable text 8\n  column pwperm integer\n"
       "  column pwupdcol integer\n  column pwcolist note\n  column extra integer\n"
       "  row a | SECRET | 1 | 0 | | 1\nend\n"},
      {"pwperm as text",
       "table passtab\n  column pwuserid text 8\n  column pwtable text 8\n  column pwperm text 4\n"
       "  column pwupdcol integer\n  column pwcolist note\n  row a | SECRET | 1 | 0 |\nend\n"},
      {"a column misnamed",
       "table passtab\n  column pwuserid text 8\n  column pwtabel text 8\n  column pwperm integer\n"
       "  column pwupdcol integer\n  column pwcolist note\n  row a | SECRET | 1 | 0 |\nend\n"},
      {"no rows",
       "table passtab\n  column pwuserid text 8\n  column pwtable text 8\n  column pwperm integer\n"
       "  column pwupdcol integer\n  column pwcolist note\nend\n"},
  };
  int n = 0;
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.what);
    std::string name = "BAD" + std::to_string(++n);
    DbHandle* db = open_built(
        std::string("database B kind 1\nowner BOSS\ntable SECRET\n  read_password SREAD\n  modify_password SMOD\n"
                    "  column N text 8\n  row x\nend\n") + v.table,
        name.c_str());
    ASSERT_NE(db, nullptr);
    Vquser(db, "JOE");
    EXPECT_EQ(db->passtab_active, 0);
    EXPECT_EQ(try_read(db, "SECRET"), -1);  // the table's read password applies
    Vquser(db, "sread");
    EXPECT_EQ(try_read(db, "SECRET"), 1);
  }
}

TEST_F(PasswordModel, VquserRecomputesEveryOpenDatabase) {
  const char* kFirst =
      "database A kind 1\nowner BOSS\ntable T\n  column N text 8\n  row x\nend\n"
      "password_table\n  grant JOE T 1\nend\n";
  const char* kSecond =
      "database B kind 1\nowner CHIEF\ntable T\n  column N text 8\n  row x\nend\n"
      "password_table\n  grant ANN T 1\nend\n";
  DbHandle* first = open_built(kFirst, "FIRST");
  DbHandle* second = open_built(kSecond, "SECOND");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  Vquser(first, "JOE");
  EXPECT_EQ(try_read(first, "T"), 1);
  EXPECT_EQ(try_read(second, "T"), 0);
  Vquser(nullptr, "ann");
  EXPECT_EQ(try_read(first, "T"), 0);
  EXPECT_EQ(try_read(second, "T"), 1);
  Vquser(second, "CHIEF");
  EXPECT_EQ(try_read(first, "T"), 0);
  EXPECT_EQ(try_read(second, "T"), 1);
}
