// tests/storage/open/unchanged_files_test.cpp: reading never writes. Every read operation of the
// library, in each open mode and with rule loading on, leaves all three files of a database
// byte for byte as they were (a damaged index included); a shared open changes only the rules
// table's counter.
#include <string>

#include "dblib/storage/open/open_db.h"
#include "tests/storage/rules/rules_fixture.h"

using namespace dblib;

namespace {

using UnchangedFilesTest = RulesDirTest;

// Everything a documenting program does with a database, over every table.
void read_everything(DbHandle* db) {
  Vquser(db, "BOSS");
  Vqfree(Vqtablelist(db, nullptr));
  Vqfree(Vqcolumnlist(db, nullptr, nullptr));
  Vqfree(Vqcolumnlist(db, "CUSTOMER", "NAME"));
  read_stored_option(db);
  for (int i = 0; i < db->table_count; ++i) {
    std::string name = db->tables[i].name;
    SCOPED_TRACE(name);
    TableCursor* cursor = Vqopentable(db, name.c_str());
    ASSERT_NE(cursor, nullptr);
    int rows = 0;
    while (Vqnextrow(cursor) != nullptr) ++rows;
    char row[8192];
    cursor->next = cursor->table->first_row;
    while (Vqfetch(cursor, row) == 1) --rows;
    EXPECT_EQ(rows, 0);
    Vqclosetable(cursor);
  }
  // Selections, through an index, through the row chain and with a sub-select.
  const char* clauses[][2] = {{"CUSTOMER", "WHERE CUSTNO = 102"},
                              {"CUSTOMER", "WHERE NAME CONTAINS Co"},
                              {"ORDERS", "WHERE CUSTNO = 100 AND QTY > 1"},
                              {"ORDERS", "WHERE ORDNO = 5003 OR ORDERED > 2/2/94"},
                              {"ORDERS", "WHERE PRODNO IN (SELECT PRODNO FROM PRODUCT)"}};
  for (const auto& c : clauses) {
    SCOPED_TRACE(c[1]);
    TableCursor* cursor = Vqopentable(db, c[0]);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(Vqwhere(cursor, c[1]), 1);
    while (Vqnextrow(cursor) != nullptr) {
    }
    Vqclosetable(cursor);
  }
}

TEST_F(UnchangedFilesTest, ReadPathsWriteNothingInAnyMode) {
  std::string error;
  ASSERT_TRUE(vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd",
                                base("SHOP"), &error))
      << error;
  const DbFiles before = snapshot("SHOP");
  struct Case { const char* what; int mode; int rule_checking; };
  const Case kCases[] = {{"single user", kOpenModeShared, 0},
                         {"single user, rules loaded", kOpenModeShared, 1},
                         {"exclusive", kOpenModeExclusive, 1},
                         {"read-only", kOpenModeReadOnly, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Vqsettings()->rule_checking = static_cast<int16_t>(c.rule_checking);
    DbHandle* db = open_database(base("SHOP").c_str(), 1, c.mode);
    ASSERT_NE(db, nullptr) << status();
    read_everything(db);
    for (int32_t* h : {&db->file1, &db->file2, &db->file3}) plat_close(*h), *h = -1;
    expect_same(before, snapshot("SHOP"));
  }

  // Shared: the open counts itself in the rules table's counter, and nothing else changes.
  multi_user(1);
  Vqsettings()->rule_checking = 1;
  DbHandle* db = Vqopendb(base("SHOP").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(db->locking_active, 1);
  const DbFiles opened = snapshot("SHOP");
  std::vector<size_t> diff = differences(before.file[0], opened.file[0]);
  EXPECT_EQ(diff.size(), 1u);
  EXPECT_EQ(before.file[1], opened.file[1]);
  EXPECT_EQ(before.file[2], opened.file[2]);
  read_everything(db);
  expect_same(opened, snapshot("SHOP"));
}

// An index root just past the end of File 3 is damage to report, not a page to append.
TEST_F(UnchangedFilesTest, DamagedIndexRootDoesNotGrowFile3) {
  std::string error;
  ASSERT_TRUE(vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd",
                                base("SHOP"), &error))
      << error;
  const DbFiles before = snapshot("SHOP");
  DbHandle* db = Vqopendb(base("SHOP").c_str(), 1);
  ASSERT_NE(db, nullptr);
  Vquser(db, "BOSS");
  ColumnDef* custno = nullptr;
  for (int i = 0; i < db->column_count; ++i)
    if (std::string(db->columns[i].name) == "CUSTNO") { custno = &db->columns[i]; break; }
  ASSERT_NE(custno, nullptr);
  custno->index_root = static_cast<int32_t>(db->file3_size_raw / 512 + 1);  // just past the end
  TableCursor* cursor = Vqopentable(db, "CUSTOMER");
  ASSERT_NE(cursor, nullptr);
  Vqwhere(cursor, "WHERE CUSTNO = 102");
  while (Vqnextrow(cursor) != nullptr) {
  }
  Vqclosetable(cursor);
  expect_same(before, snapshot("SHOP"));
}

}  // namespace
