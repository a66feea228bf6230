// tests/public/table_position_test.cpp: Vqopentableat() and Vqcolumnlistat() reach a table by its
// place in the directory, so that of two tables whose names differ only in letter case the second
// can be read at all (a name always finds the first), with the rights its name gives.
#include <cstring>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

class TablePositionTest : public DbDirTest {
 protected:
  // abc and ABC are case twins with different columns and rows; SECRET is read by its owner alone.
  DbHandle* open_twins() {
    std::string error;
    EXPECT_TRUE(vqbuild_from_text(R"(
owner BOSS
table abc
  column A integer
  row 1
  row 2
end
table ABC
  column B text 8
  column C integer index
  row x | 9
  row y | 8
end
table SECRET
  read_password READER
  modify_password WRITER
  column S integer
  row 5
end
)", base("S"), &error)) << error;
    DbHandle* db = Vqopendb(base("S").c_str(), kDbKindVqf);
    if (db != nullptr) Vquser(db, "BOSS");
    return db;
  }

  // The first column's INTEGER of every row the cursor hands out (TEXT first columns: none).
  static std::vector<std::string> first_values(TableCursor* cursor, const ColumnListEntry* column) {
    std::vector<std::string> values;
    while (const char* row = Vqnextrow(cursor)) {
      char text[32];
      Vqtext(cursor->db, row, cursor->row_bytes, column, text, sizeof text);
      values.push_back(text);
    }
    return values;
  }
};

TEST_F(TablePositionTest, TheSecondTwinIsReachedByItsPlace) {
  DbHandle* db = open_twins();
  ASSERT_NE(db, nullptr);
  auto* tables = static_cast<TableListEntry*>(Vqtablelist(db, nullptr));
  ASSERT_NE(tables, nullptr);
  int16_t at_abc = -1, at_ABC = -1;
  for (int16_t i = 0; tables[i].name[0] != '\0'; ++i) {
    if (std::strcmp(tables[i].name, "abc") == 0) at_abc = i;
    if (std::strcmp(tables[i].name, "ABC") == 0) at_ABC = i;
  }
  Vqfree(tables);
  ASSERT_GE(at_abc, 0);
  ASSERT_GT(at_ABC, at_abc);

  // By name, either spelling finds abc, the first.
  auto* by_name = static_cast<ColumnListEntry*>(Vqcolumnlist(db, "ABC", nullptr));
  ASSERT_NE(by_name, nullptr);
  EXPECT_STREQ(by_name[0].name, "A");
  Vqfree(by_name);

  // By place, each its own columns and rows.
  auto* first = static_cast<ColumnListEntry*>(Vqcolumnlistat(db, at_abc));
  auto* second = static_cast<ColumnListEntry*>(Vqcolumnlistat(db, at_ABC));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(first[0].name, "A");
  EXPECT_EQ(first[1].name[0], '\0');
  EXPECT_STREQ(second[0].name, "B");
  EXPECT_STREQ(second[1].name, "C");
  EXPECT_EQ(second[2].name[0], '\0');
  EXPECT_EQ(status(), kStatusOk);

  TableCursor* twin = Vqopentableat(db, at_ABC);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(first_values(twin, &second[1]), (std::vector<std::string>{"9", "8"}));
  ASSERT_EQ(Vqclosetable(twin), 1);
  TableCursor* plain = Vqopentableat(db, at_abc);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(first_values(plain, &first[0]), (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(Vqclosetable(plain), 1);

  // A clause on the twin names the twin's columns, and its index serves it.
  twin = Vqopentableat(db, at_ABC);
  ASSERT_NE(twin, nullptr);
  ASSERT_EQ(Vqwhere(twin, "WHERE C EQ 8"), 1) << status();
  EXPECT_EQ(first_values(twin, &second[1]), (std::vector<std::string>{"8"}));
  ASSERT_EQ(Vqclosetable(twin), 1);
  Vqfree(first);
  Vqfree(second);
  EXPECT_EQ(Vqclosedb(db), 1);
}

TEST_F(TablePositionTest, PlacesOutsideTheDirectoryAndRightsAreRefused) {
  DbHandle* db = open_twins();
  ASSERT_NE(db, nullptr);
  for (int16_t position : {int16_t{-1}, db->table_count, int16_t{32767}}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(Vqopentableat(db, position), nullptr);
    EXPECT_EQ(status(), kStatusTableNotFound);
    EXPECT_EQ(Vqcolumnlistat(db, position), nullptr);
    EXPECT_EQ(status(), kStatusTableNotFound);
  }
  int16_t secret = -1;
  for (int16_t i = 0; i < db->table_count; ++i)
    if (std::strncmp(db->tables[i].name, "SECRET", 6) == 0) secret = i;
  ASSERT_GE(secret, 0);
  Vquser(db, "STRANGER");
  EXPECT_EQ(Vqopentableat(db, secret), nullptr);
  EXPECT_EQ(status(), kStatusNoAccess);
  Vquser(db, "READER");
  TableCursor* cursor = Vqopentableat(db, secret);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->access_level, 0);  // read only, as Vqopentable() gives the name
  ASSERT_EQ(Vqclosetable(cursor), 1);
  EXPECT_EQ(Vqclosedb(db), 1);
}

}  // namespace
