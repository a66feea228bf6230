// tests/query/in_list_test.cpp: IN lists and sub-selects on a built database: the items a list
// accepts, the statuses of malformed lists, sub-selects in their three spellings and with their
// own clause, the empty sub-select, and lists far longer than the old fixed buffer.
#include <string>
#include <vector>

#include "dblib/base/byte_order.h"
#include "tests/storage/index/index_fixture.h"

using namespace dblib;

namespace {

const char* const kShop = R"(
database S kind 1
table CUST
  column CUSTNO integer
  column NAME text 10
  column MEMO note
  column RATE double
  row 1 | Smith | a | 3.14159265358979
  row 2 | Jones | b | 2
  row 3 | "say ""hi""" | c | 3.14
  row 4 | Brown | d | 7
  row 5 | | e |
end
table ORDERS
  column ONO integer
  column CUSTNO integer
  column WHAT text 8
  row 10 | 2 | x
  row 11 | 4 | y
  row 12 | 2 | z
  row 13 | 9 | x
end
table NONE
  column CUSTNO integer
  column NAME text 10
end
)";

class InListTest : public IndexTest {
 public:
  // The CUSTNO of every CUST row a clause selects, and the status Vqwhere left.
  std::vector<int32_t> custnos(const std::string& clause, int16_t* where_status) {
    std::vector<int32_t> out;
    TableCursor* cursor = Vqopentable(db_, "CUST");
    EXPECT_NE(cursor, nullptr);
    if (cursor == nullptr) return out;
    Vqwhere(cursor, clause.c_str());
    *where_status = status();
    if (*where_status == 0)
      while (const char* row = Vqnextrow(cursor))
        out.push_back(get_le32(reinterpret_cast<const uint8_t*>(row)));
    Vqclosetable(cursor);
    return out;
  }
  DbHandle* db_ = nullptr;
};

struct InCase {
  const char* clause;
  int16_t status;
  std::vector<int32_t> rows;
};

void run_cases(InListTest* t, const std::vector<InCase>& cases) {
  for (const InCase& c : cases) {
    SCOPED_TRACE(c.clause);
    int16_t where_status = -99;
    std::vector<int32_t> rows = t->custnos(c.clause, &where_status);
    EXPECT_EQ(where_status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(rows, c.rows);
    }
  }
}

}  // namespace

TEST_F(InListTest, LiteralLists) {
  db_ = build_and_open(kShop, "S", 1);
  ASSERT_NE(db_, nullptr);
  run_cases(this, {
      {"WHERE NAME IN (SMITH JONES)", 0, {1, 2}},
      {"WHERE NAME IN (jones,smith)", 0, {1, 2}},
      {"WHERE NAME IN (\"Brown  \" , SMITH)", 0, {1, 4}},
      {"WHERE NAME IN (\"say \"\"hi\"\"\" Jones)", 0, {2, 3}},
      {"WHERE NAME IN (\"say \"hi\"\" Jones)", 0, {2}},  // the quote ends at the lone quote
      {"WHERE NOT NAME IN (Smith Jones)", 0, {3, 4, 5}},
      {"WHERE NAME IN (-0- Smith)", 0, {1, 5}},
      {"WHERE CUSTNO IN (1 3 5)", 0, {1, 3, 5}},
      {"WHERE CUSTNO IN (1,,,4)", 0, {1, 4}},
      {"WHERE MEMO IN (b c)", 0, {2, 3}},
      {"WHERE NAME IN (.NOSUCH Smith)", 0, {1}},
      {"WHERE RATE IN (.#PI 2)", 0, {1, 2}},         // a system variable's value is an item
      {"WHERE RATE IN (\".#PI\" 2)", 327, {}},       // quoted, it is only a text
      {"WHERE NAME IN (SELECT Jones)", 0, {2}},       // no column SELECT names: a plain list
      {"WHERE NAME IN (SMITH)", 330, {}},
      {"WHERE NAME IN ()", 330, {}},
      {"WHERE NAME IN SMITH", 335, {}},
      {"WHERE NAME IN (SMITH JONES", 335, {}},
      {"WHERE 5 IN (1 2)", 334, {}},
      {"WHERE .#PI IN (1 2)", 334, {}},
      {"WHERE CUSTNO IN (1 2 ABC)", 327, {}},
      {"WHERE CUSTNO IN (.#PI 2)", 327, {}},
      {"WHERE NAME IN (\"\" Jones)", 332, {}},
      {"WHERE NAME IN (\"Jones Smith)", 331, {}},
  });
}

TEST_F(InListTest, SubSelects) {
  db_ = build_and_open(kShop, "S", 1);
  ASSERT_NE(db_, nullptr);
  run_cases(this, {
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM ORDERS)", 0, {2, 4}},
      {"WHERE CUSTNO IN (SELECT CUSTNO FOR ORDERS)", 0, {2, 4}},
      {"WHERE CUSTNO IN (SEL CUSTNO IN ORDERS)", 0, {2, 4}},
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM ORDERS WHERE WHAT = x)", 0, {2}},
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM ORDERS WHERE CUSTNO IN (SELECT CUSTNO FROM CUST))", 0,
       {2, 4}},
      {"WHERE NAME IN (SELECT NAME FROM CUST WHERE CUSTNO GE 4)", 0, {4, 5}},
      {"WHERE NOT CUSTNO IN (SELECT CUSTNO FROM ORDERS)", 0, {1, 3, 5}},
      // A sub-select that selects nothing is false for every row, and NOT makes it true.
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM NONE)", 0, {}},
      {"WHERE NOT CUSTNO IN (SELECT CUSTNO FROM NONE)", 0, {1, 2, 3, 4, 5}},
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM ORDERS WHERE ONO = 99) OR CUSTNO = 1", 0, {1}},
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM NOSUCH)", 337, {}},
      {"WHERE NAME IN (SELECT MEMO FROM CUST)", 336, {}},
      {"WHERE CUSTNO IN (SELECT ALL FROM ORDERS)", 333, {}},
      {"WHERE CUSTNO IN (SELECT)", 330, {}},
      {"WHERE CUSTNO IN (SELECT CUSTNO)", 333, {}},
      {"WHERE CUSTNO IN (SELECT CUSTNO ORDERS)", 333, {}},
      {"WHERE CUSTNO IN (SELECT WHAT FROM CUST)", 333, {}},
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM ORDERS ORDER BY)", 333, {}},
      {"WHERE CUSTNO IN (SELECT WHAT FROM ORDERS)", 327, {}},
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM ORDERS WHERE NOSUCH = 1)", 302, {}},
  });
}

// Items and values far beyond 5000 bytes are all kept: the matching ones come last.
TEST_F(InListTest, LongListsKeepEveryItem) {
  std::string text = kShop;
  text += "table MANY\n  column CUSTNO integer\n  column NAME text 10\n";
  for (int i = 0; i < 1500; ++i)
    text += "  row " + std::to_string(1000 + i) + " | name" + std::to_string(i) + "\n";
  text += "  row 3 | Brown\nend\n";
  db_ = build_and_open(text, "L", 1);
  ASSERT_NE(db_, nullptr);
  std::string numbers = "WHERE CUSTNO IN (";
  std::string names = "WHERE NAME IN (";
  for (int i = 0; i < 1500; ++i) {
    numbers += std::to_string(1000 + i) + " ";
    names += "name" + std::to_string(i) + " ";
  }
  numbers += "4)";
  names += "Smith)";
  run_cases(this, {
      {numbers.c_str(), 0, {4}},
      {names.c_str(), 0, {1}},
      {"WHERE CUSTNO IN (SELECT CUSTNO FROM MANY)", 0, {3}},
      {"WHERE NAME IN (SELECT NAME FROM MANY)", 0, {4}},
  });
}
