// tests/storage/dictionary/dictionary_test.cpp: find_table() and find_column() with their last-found
// positions, and the lists of Vqtablelist() and Vqcolumnlist() in all their forms, byte for byte.
#include "dblib/storage/dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dblib/storage/open/open_db.h"
#include "tests/storage/storage_dir.h"

using namespace dblib;

namespace {

const char kShop[] = R"(
database SHOP kind 1
table CUSTOMER
  column CUSTNO integer index
  column NAME   text 19
  column SINCE  date
  row 1 | Smith | 1/2/88
end
table ORDERS
  column ORDNO  integer
  column CUSTNO integer
  column AMOUNT dollar
  column MEMO   note
  column NOTE2  note
end
view BIGCUST
  column CUSTNO from CUSTOMER
  column NAME from CUSTOMER
  where CUSTNO GT 100
end
)";

struct ColumnRow { std::string name; int offset, type, length, index_flag; };
struct TableRow { std::string name; int row_bytes, columns, rows; };

// Decodes a list of 18-byte entries up to the entry whose first byte is 0.
std::vector<ColumnRow> column_rows(const void* list) {
  std::vector<ColumnRow> rows;
  const auto* e = static_cast<const ColumnListEntry*>(list);
  for (; e->name[0] != '\0'; ++e)
    rows.push_back({e->name, e->offset, e->type, e->length, e->index_flag});
  return rows;
}
std::vector<TableRow> table_rows(const void* list) {
  std::vector<TableRow> rows;
  const auto* e = static_cast<const TableListEntry*>(list);
  for (; e->name[0] != '\0'; ++e) rows.push_back({e->name, e->row_bytes, e->column_count,
                                                  e->row_count});
  return rows;
}
bool operator==(const ColumnRow& a, const ColumnRow& b) {
  return a.name == b.name && a.offset == b.offset && a.type == b.type && a.length == b.length &&
         a.index_flag == b.index_flag;
}
bool operator==(const TableRow& a, const TableRow& b) {
  return a.name == b.name && a.row_bytes == b.row_bytes && a.columns == b.columns &&
         a.rows == b.rows;
}
void PrintTo(const ColumnRow& r, std::ostream* os) {
  *os << r.name << "/" << r.offset << "/" << r.type << "/" << r.length << "/" << r.index_flag;
}
void PrintTo(const TableRow& r, std::ostream* os) {
  *os << r.name << "/" << r.row_bytes << "/" << r.columns << "/" << r.rows;
}

class DictionaryTest : public StorageDirTest {
 protected:
  void SetUp() override {
    StorageDirTest::SetUp();
    build(kShop, "SHOP");
    db_ = Vqopendb(base("SHOP").c_str(), 1);
    ASSERT_NE(db_, nullptr) << status();
  }
  DbHandle* db_ = nullptr;
};

const ColumnRow kCustno{"CUSTNO", 0, kTypeInteger, 4, 1};
const ColumnRow kName{"NAME", 4, kTypeText, 19, 0};
const ColumnRow kSince{"SINCE", 24, kTypeDate, 4, 0};

TEST_F(DictionaryTest, TableListHasEveryTableAndViewInDirectoryOrder) {
  void* list = Vqtablelist(db_, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(status(), 0);
  std::vector<TableRow> rows = table_rows(list);
  ASSERT_GE(rows.size(), 3u);  // the view's definition adds system tables behind it
  EXPECT_EQ(rows[0], (TableRow{"CUSTOMER", 28, 3, 1}));
  // Two NOTE columns: the row word is 2047 + 2 and the list reports twice that.
  EXPECT_EQ(rows[1], (TableRow{"ORDERS", 2 * (2047 + 2), 5, 0}));
  EXPECT_EQ(rows[2].name, "BIGCUST");
  EXPECT_LT(rows[2].rows, 0);
  EXPECT_EQ(rows.size(), static_cast<size_t>(db_->table_count));
  Vqfree(list);
}

TEST_F(DictionaryTest, TableListOfOneTableAndOfAnUnknownOne) {
  void* list = Vqtablelist(db_, "orders  ");
  ASSERT_NE(list, nullptr);
  std::vector<TableRow> rows = table_rows(list);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "ORDERS");
  EXPECT_EQ(static_cast<const uint8_t*>(list)[18], 0);
  Vqfree(list);
  EXPECT_EQ(Vqtablelist(db_, "NOSUCH"), nullptr);
  EXPECT_EQ(status(), kStatusTableNotFound);
  EXPECT_EQ(Vqtablelist(nullptr, nullptr), nullptr);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
}

TEST_F(DictionaryTest, ColumnListInItsFourForms) {
  void* all = Vqcolumnlist(db_, nullptr, nullptr);
  ASSERT_NE(all, nullptr);
  std::vector<ColumnRow> rows = column_rows(all);
  ASSERT_EQ(rows.size(), static_cast<size_t>(db_->column_count));
  EXPECT_EQ(rows[0], kCustno);
  EXPECT_EQ(rows[1], kName);
  EXPECT_EQ(rows[2], kSince);
  EXPECT_EQ(rows[3].name, "ORDNO");
  EXPECT_EQ(rows[4], (ColumnRow{"CUSTNO", 4, kTypeInteger, 4, 0}));
  EXPECT_EQ(static_cast<const uint8_t*>(all)[18 * rows.size()], 0);
  Vqfree(all);

  void* table = Vqcolumnlist(db_, "Customer", nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(column_rows(table), (std::vector<ColumnRow>{kCustno, kName, kSince}));
  Vqfree(table);

  void* one = Vqcolumnlist(db_, "ORDERS", "custno");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(column_rows(one), (std::vector<ColumnRow>{{"CUSTNO", 4, kTypeInteger, 4, 0}}));
  Vqfree(one);

  void* first = Vqcolumnlist(db_, nullptr, "CUSTNO");  // the first of that name in the database
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(column_rows(first), (std::vector<ColumnRow>{kCustno}));
  Vqfree(first);
}

TEST_F(DictionaryTest, ColumnListNameBytesArePaddedWithNuls) {
  void* list = Vqcolumnlist(db_, "CUSTOMER", "NAME");
  ASSERT_NE(list, nullptr);
  const uint8_t* bytes = static_cast<const uint8_t*>(list);
  EXPECT_EQ(std::memcmp(bytes, "NAME\0\0\0\0\0\0", 10), 0);
  Vqfree(list);
}

TEST_F(DictionaryTest, ColumnListFailures) {
  EXPECT_EQ(Vqcolumnlist(db_, "NOSUCH", nullptr), nullptr);
  EXPECT_EQ(status(), kStatusTableNotFound);
  EXPECT_EQ(Vqcolumnlist(db_, "NOSUCH", "CUSTNO"), nullptr);
  EXPECT_EQ(status(), kStatusTableNotFound);
  EXPECT_EQ(Vqcolumnlist(db_, "ORDERS", "NAME"), nullptr);
  EXPECT_EQ(status(), kStatusColumnNotInTable);
  EXPECT_EQ(Vqcolumnlist(db_, nullptr, "NOSUCH"), nullptr);
  EXPECT_EQ(status(), kStatusColumnNotInTable);
  EXPECT_EQ(Vqcolumnlist(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
}

TEST_F(DictionaryTest, IndexFlagOfRootMinusOne) {
  db_->columns[1].index_root = -1;
  db_->columns[2].index_root = 0x10000;  // only the high half set: still indexed
  void* list = Vqcolumnlist(db_, "CUSTOMER", nullptr);
  ASSERT_NE(list, nullptr);
  std::vector<ColumnRow> rows = column_rows(list);
  EXPECT_EQ(rows[1].index_flag, -1);
  EXPECT_EQ(rows[2].index_flag, 1);
  Vqfree(list);
}

TEST_F(DictionaryTest, FindTableIsCaseBlindOverEightCharacters) {
  struct Case { const char* name; int found; };
  const Case cases[] = {{"CUSTOMER", 1}, {"customer", 1}, {"Customer   ", 1},
                        {"CUSTOMERS", 1}, {"ORDERS", 2}, {"orders\0xx", 2},
                        {"CUSTOME", 0}, {"", 0}, {" CUSTOMER", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    last_found_table = 99;
    TableDef* t = find_table(db_, c.name);
    if (c.found == 0) {
      EXPECT_EQ(t, nullptr);
      EXPECT_EQ(last_found_table, 99);
    } else {
      EXPECT_EQ(t, &db_->tables[c.found - 1]);
      EXPECT_EQ(last_found_table, c.found);
    }
  }
  EXPECT_EQ(find_table(nullptr, "CUSTOMER"), nullptr);
  EXPECT_EQ(find_table(db_, nullptr), nullptr);
}

TEST_F(DictionaryTest, FindColumnWithinATableOrAcrossTheDatabase) {
  ColumnDef* c = find_column(db_, "custno", "ORDERS");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c, &db_->columns[4]);
  EXPECT_EQ(last_found_column, 2);  // second column of ORDERS
  EXPECT_EQ(last_found_table, 2);

  c = find_column(db_, "CUSTNO", nullptr);
  EXPECT_EQ(c, &db_->columns[0]);
  EXPECT_EQ(last_found_column, 1);

  c = find_column(db_, "AMOUNT", nullptr);
  EXPECT_EQ(c, &db_->columns[5]);
  EXPECT_EQ(last_found_column, 6);

  c = find_column(db_, nullptr, "ORDERS");  // a null name: the first column of the range
  EXPECT_EQ(c, &db_->columns[3]);
  EXPECT_EQ(last_found_column, 1);
  EXPECT_EQ(find_column(db_, nullptr, nullptr), &db_->columns[0]);

  EXPECT_EQ(find_column(db_, "NAME", "ORDERS"), nullptr);
  EXPECT_EQ(find_column(db_, "CUSTNO", "NOSUCH"), nullptr);
  EXPECT_EQ(find_column(db_, "NOSUCH", nullptr), nullptr);
  EXPECT_EQ(find_column(nullptr, "CUSTNO", nullptr), nullptr);
}

TEST_F(DictionaryTest, PendingColumnsAreSearchedAfterTheDirectory) {
  ColumnDef pending[2] = {};
  std::strcpy(pending[0].name, "NEWCOL");
  pending[0].type = kTypeInteger;
  pending[0].length = 1;
  std::strcpy(pending[1].name, "NAME");
  db_->pending_columns = pending;
  db_->pending_count = 2;

  EXPECT_EQ(find_column(db_, "newcol", nullptr), &pending[0]);
  EXPECT_EQ(last_found_column, db_->column_count + 1);
  EXPECT_EQ(find_column(db_, "NAME", nullptr), &db_->columns[1]);  // the directory comes first
  EXPECT_EQ(find_column(db_, "NEWCOL", "CUSTOMER"), nullptr);      // not in any table yet

  void* list = Vqcolumnlist(db_, nullptr, "NEWCOL");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(column_rows(list).size(), 1u);
  EXPECT_EQ(column_rows(list)[0].name, "NEWCOL");
  Vqfree(list);
  db_->pending_columns = nullptr;
  db_->pending_count = 0;
}

TEST_F(DictionaryTest, ListsOfAnEmptyDatabaseHoldOnlyTheEnd) {
  build("database EMPTY kind 1\n", "EMPTY");
  DbHandle* empty = Vqopendb(base("EMPTY").c_str(), 1);
  ASSERT_NE(empty, nullptr) << status();
  for (void* list : {Vqtablelist(empty, nullptr), Vqcolumnlist(empty, nullptr, nullptr)}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(list)[0], 0);
    Vqfree(list);
  }
  EXPECT_EQ(find_column(empty, nullptr, nullptr), nullptr);
}

}  // namespace
