// tests/query/where_cursor_test.cpp: selections on cursors over built databases of both kinds:
// the rows Vqnextrow hands out, deleted rows never reaching the clause, LIMIT ending the scan,
// a failed Vqwhere leaving the cursor reading every row, and a second Vqwhere replacing the first.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dblib/base/frame.h"
#include "dblib/base/row_values.h"
#include "dblib/dblib.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

using namespace dblib;

namespace {

// Builds a small CUST table from a text description, opens it as kind 1 or kind 2 and compares the
// IDs a cursor hands out with lists worked out by hand. shop() writes the description, open()
// turns it into a database, and ids() runs one clause from opening the cursor to closing it. Tests
// that look at the cursor itself make the same calls one by one: Vqopentable, Vqwhere, Vqnextrow
// until it returns null, then Vqclosetable.
class WhereCursor : public DbDirTest {
 protected:

  DbHandle* open(const std::string& description, int kind) {
    std::string error;
    std::string base = dir_ + "/SHOP";
    // A failed build is recorded with the builder's message and gives nullptr, so callers have to
    // assert the handle before using it.
    if (!vqbuild_from_text(description, base, &error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    DbHandle* db = Vqopendb(base.c_str(), static_cast<int16_t>(kind));
    EXPECT_NE(db, nullptr);
    return db;
  }

  // The ID column of every row the cursor hands out under the clause; -1 as the last element
  // when the scan ended with a status other than end of data.
  static std::vector<int> ids(DbHandle* db, const char* clause) {
    TableCursor* cur = Vqopentable(db, "CUST");
    EXPECT_NE(cur, nullptr);
    std::vector<int> out;
    if (cur == nullptr) return out;
    // The result is not looked at: a refused clause leaves all rows readable, which shows as
    // surplus IDs where a case expects fewer.
    Vqwhere(cur, clause);
    const ColumnDef* id = find_column(db, "ID", "CUST");
    while (const char* row = Vqnextrow(cur)) {
      int length = 0;
      const uint8_t* at =
          locate_value(reinterpret_cast<const uint8_t*>(row), cur->row_bytes, id, &length);
      int32_t value = 0;
      if (at != nullptr) std::memcpy(&value, at, 4);
      out.push_back(value);
    }
    // The status is fetched before the cursor is closed, so that it is the one the last Vqnextrow
    // left.
    int16_t code = 0;
    Vqstatus(&code);
    if (code != kStatusEndOfData) out.push_back(-1);
    Vqclosetable(cur);
    return out;
  }

};

std::string shop(int kind) {
  std::string d = "database SHOP kind " + std::to_string(kind) + "\n" +
                  "table CUST\n"
                  "  column ID integer\n"
                  "  column NAME text 12\n"
                  "  column SINCE date\n"
                  "  column RATE " + (kind == 1 ? "double" : "real") + "\n";
  if (kind == 1) d += "  column NOTES note\n";
  const char* rows[] = {"1 | Smith   | 12/25/88 | 1.5  | likes tea",
                        "2 | jones   | 1/25/90  | 2.25 | ",
                        "3 | Smythe  | 12/1/88  |      | tea and cake",
                        "4 |         | 6/30/91  | -1   | coffee",
                        "5 | SMITH   | 12/31/88 | 1.5  | TEA"};
  for (const char* r : rows) {
    std::string row = std::string("  row ") + r;
    // Kind 2 gets no NOTES column, so the last field goes too: everything from the last bar on is
    // cut, and row 1 ends behind 1.5.
    if (kind == 2) row = row.substr(0, row.rfind('|'));
    d += row + "\n";
  }
  // Row 6 would satisfy NAME = smith and RATE GT 1, so a deleted row that reached the clause would
  // show up as ID 6.
  d += std::string("  deleted 6 | Smith | 12/25/88 | 1.5") + (kind == 1 ? " | tea" : "") + "\n";
  d += "end\n";
  return d;
}

struct SelectCase {
  const char* clause;
  std::vector<int> ids;
};

TEST_F(WhereCursor, CursorsHandOutTheSelectedRowsOfBothKinds) {
  // Row 3 has no RATE: it is selected by RATE NE 1.5 but not by RATE GT 1. The rates 1.5, 2.25 and
  // -1 are exact in single and double precision, so both kinds give the same answers.
  const SelectCase cases[] = {
      {"WHERE NAME = smith", {1, 5}},
      {"WHERE NAME = SM*", {1, 3, 5}},
      {"WHERE NAME IS NULL", {4}},
      {"WHERE SINCE = 12/*/88", {1, 3, 5}},
      {"WHERE SINCE = */25/*", {1, 2}},
      {"WHERE RATE GT 1 AND NOT NAME CONTAINS th", {2}},
      {"WHERE RATE NE 1.5", {2, 3, 4}},
      {"WHERE ID BETWEEN 2 AND 4 OR ID = 5", {2, 3, 4, 5}},
      {"WHERE COUNT GT 3", {4, 5}},
      {"WHERE NAME EXISTS AND LIMIT = 2", {1, 2}},
      {"WHERE ID GT 0", {1, 2, 3, 4, 5}},
      {"WHERE", {1, 2, 3, 4, 5}},
  };
  for (int kind : {1, 2}) {
    DbHandle* db = open(shop(kind), kind);
    ASSERT_NE(db, nullptr);
    for (const SelectCase& c : cases) {
      SCOPED_TRACE(std::string(c.clause) + " kind " + std::to_string(kind));
      EXPECT_EQ(ids(db, c.clause), c.ids);
    }
  }
}

TEST_F(WhereCursor, UsedUpLimitEndsTheScanWithoutReadingAnotherRow) {
  DbHandle* db = open(shop(1), 1);
  ASSERT_NE(db, nullptr);
  TableCursor* cursor = Vqopentable(db, "CUST");
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(Vqwhere(cursor, "WHERE LIMIT = 2"), 1);
  ASSERT_NE(Vqnextrow(cursor), nullptr);
  ASSERT_NE(Vqnextrow(cursor), nullptr);
  // The position is kept because a LIMIT noticed only after fetching would have moved the cursor
  // on to the third row.
  int32_t second = cursor->current;
  EXPECT_EQ(Vqnextrow(cursor), nullptr);
  EXPECT_EQ(lib_status, kStatusEndOfData);
  EXPECT_EQ(cursor->current, second);  // no further row was read
  Vqclosetable(cursor);
}

TEST_F(WhereCursor, NotesAreSelectedByTheirText) {
  DbHandle* db = open(shop(1), 1);
  ASSERT_NE(db, nullptr);
  // CONTAINS ignores case and finds "likes tea", "tea and cake" and "TEA", while = needs the whole
  // note and leaves only row 5. Row 2 has no note and is missing even from GT b.
  EXPECT_EQ(ids(db, "WHERE NOTES CONTAINS tea"), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(ids(db, "WHERE NOTES = tea"), (std::vector<int>{5}));
  EXPECT_EQ(ids(db, "WHERE NOTES GT b"), (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(WhereCursor, FailedClauseReadsEveryRowAndReportsItsStatus) {
  DbHandle* db = open(shop(1), 1);
  ASSERT_NE(db, nullptr);
  TableCursor* cur = Vqopentable(db, "CUST");
  ASSERT_NE(cur, nullptr);
  // A good clause goes in first, so that the failing one has something to remove. Had ID = 1
  // survived, the loop below would count one row instead of five.
  EXPECT_EQ(Vqwhere(cur, "WHERE ID = 1"), 1);
  EXPECT_EQ(Vqwhere(cur, "WHERE ID = X"), 0);
  int16_t code = 0;
  Vqstatus(&code);
  EXPECT_EQ(code, 327);
  EXPECT_EQ(cur->where, nullptr);
  int rows = 0;
  while (Vqnextrow(cur) != nullptr) ++rows;
  EXPECT_EQ(rows, 5);
  Vqclosetable(cur);
  // Without a cursor the call returns 0 and sets a status of its own.
  EXPECT_EQ(Vqwhere(nullptr, "WHERE ID = 1"), 0);
  Vqstatus(&code);
  EXPECT_EQ(code, 12);
}

}  // namespace
