// tests/storage/index/index_scan_test.cpp: cursors that follow a column index: which conditions choose
// the index, what a look-up reads, a missing key, read-only databases, cursors side by side, and
// damaged indexes, which must leave every answer as the row chain gives it.
#include <string>
#include <vector>

#include "dblib/storage/index/index_search.h"
#include "tests/storage/index/index_fixture.h"

using namespace dblib;

namespace {

const char* const kChoiceTable = R"(
table T
  column N integer index
  column T text 10 index
  column R real index
  column D date index
  column M integer
  column X double index
  row 1 | smith | 1.5 | 12/25/88 | 1 | 0
  row 2 | Smith   | 2.5 | 1/1/90 | 2 | 1.5
  row 1 | jones | 0 | 12/25/88 | 3 | 0
  row 3 | | 1.5 | | 1 | 2
  row | SMITH | | 2/2/92 | 2 |
  deleted 1 | smith | 1.5 | 12/25/88 | 1 | 0
  row 4 | "-0- x" | -0 | 3/3/93 | 4 | -0
end
)";

}  // namespace

// The index is followed only for a condition that the whole clause needs and that one key look-up
// answers completely; the rows are those of the row chain either way.
TEST_F(IndexTest, ConditionsThatChooseTheIndex) {
  struct ChoiceCase { const char* clause; bool index; };
  const ChoiceCase cases[] = {
      {"WHERE N = 1", true},
      {"WHERE M = 1 AND N = 1", true},
      {"WHERE N = 1 OR M = 3", false},
      {"WHERE NOT N NE 1", true},
      {"WHERE NOT (N = 1)", false},
      {"WHERE NOT (N NE 1 OR M = 9)", true},
      {"WHERE N GT 1", false},
      {"WHERE N = 99", true},
      {"WHERE N FAILS", true},
      {"WHERE NOT N EXISTS", true},
      {"WHERE N IS NULL", true},
      {"WHERE N EXISTS", false},
      {"WHERE N = -0-", true},
      {"WHERE T = SMITH", true},
      {"WHERE T = \"smith   \"", true},
      {"WHERE T = SM*", false},
      {"WHERE T LIKE sm?th", false},
      {"WHERE T CONTAINS mit", false},
      {"WHERE T SOUNDS-LIKE smyth", false},
      {"WHERE T = \"-0- x\"", false},
      {"WHERE T FAILS", true},
      {"WHERE R = 1.5", true},
      {"WHERE R = 0", false},
      {"WHERE X = 0", false},
      {"WHERE X = 1.5", true},
      {"WHERE D = 12/25/88", true},
      {"WHERE D = */25/*", false},
      {"WHERE M = 1", false},
      {"WHERE N EQA M", false},
      {"WHERE M = 1 AND T = smith AND N = 1", true},
  };
  ASSERT_TRUE(build(std::string("database D kind 1") + kChoiceTable, "IDX"));
  ASSERT_TRUE(build(std::string("database D kind 1") + kChoiceTable, "RO"));
  DbHandle* db = open("IDX", 1);
  DbHandle* ro = open("RO", 1, 2);
  ASSERT_NE(db, nullptr);
  ASSERT_NE(ro, nullptr);
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.clause);
    Answer with = select(db, "T", c.clause);
    Answer without = select(ro, "T", c.clause);
    EXPECT_EQ(with.where_status, 0);
    EXPECT_EQ(with.used_index, c.index);
    EXPECT_FALSE(without.used_index);
    EXPECT_EQ(with.rows, without.rows);
    EXPECT_EQ(with.end_status, kStatusEndOfData);
  }
}

// Under a compare tolerance REAL and DOUBLE values that differ are equal, so their keys cannot
// answer an equality.
TEST_F(IndexTest, ToleranceKeepsRealsOnTheRowChain) {
  const std::string text = "database D kind 1\nset compare_tolerance 0.01\n" +
                           std::string(kChoiceTable);
  ASSERT_TRUE(build(text, "TOL"));
  ASSERT_TRUE(build(text, "TOLRO"));
  DbHandle* db = open("TOL", 1);
  DbHandle* ro = open("TOLRO", 1, 2);
  ASSERT_NE(db, nullptr);
  ASSERT_NE(ro, nullptr);
  for (const char* clause : {"WHERE R = 1.505", "WHERE X = 1.495"}) {
    SCOPED_TRACE(clause);
    Answer with = select(db, "T", clause);
    EXPECT_FALSE(with.used_index);
    EXPECT_EQ(with.rows, select(ro, "T", clause).rows);
    EXPECT_FALSE(with.rows.empty());
  }
}

// A key that is not in the index ends the scan at the first Vqnextrow, before any row is read:
// the cursor's buffer was never filled.
TEST_F(IndexTest, MissingKeyEndsTheScanBeforeAnyRowIsRead) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    DbHandle* db = build_and_open("database D kind " + std::to_string(kind) +
                                      "\ntable T\n  column N integer index\n  row 1\n  row 2\nend\n",
                                  "MISS" + std::to_string(kind), kind);
    ASSERT_NE(db, nullptr);
    TableCursor* cursor = Vqopentable(db, "T");
    ASSERT_NE(cursor, nullptr);
    Vqwhere(cursor, "WHERE N = 5");
    ASSERT_EQ(status(), 0);
    EXPECT_EQ(cursor->index_scan_active, 1);
    EXPECT_EQ(Vqnextrow(cursor), nullptr);
    EXPECT_EQ(status(), kStatusEndOfData);
    EXPECT_EQ(cursor->buffer_start, 0);
    EXPECT_EQ(Vqnextrow(cursor), nullptr);
    EXPECT_EQ(status(), kStatusEndOfData);
    Vqclosetable(cursor);
  }
}

// A look-up reads the pages on its path from the root and the pages of its chain, nothing else.
TEST_F(IndexTest, LookupReadsOnlyItsPathAndChain) {
  std::string text = "database D kind 1\ntable T\n  column N integer index 4\n";
  for (int k = 1; k <= 20; ++k) text += "  row " + std::to_string(k) + "\n";
  text += "  row 7\n  row 7\nend\n";
  struct PathCase { const char* clause; int pages; };
  const PathCase cases[] = {{"WHERE N = 12", 3}, {"WHERE N = 7", 4}};
  int n = 0;
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.clause);
    DbHandle* db = build_and_open(text, "PATH" + std::to_string(n++), 1);
    ASSERT_NE(db, nullptr);
    Answer a = select(db, "T", c.clause);
    EXPECT_TRUE(a.used_index);
    EXPECT_EQ(db->cache->in_use, c.pages);
    for (int level = 0; level < 3; ++level) {
      bool cached = false;
      for (int slot = 0; slot < db->cache->in_use; ++slot)
        cached = cached || db->cache->page_no[slot] == db->cache->search.path[level];
      EXPECT_TRUE(cached) << level;
    }
    EXPECT_EQ(a.rows.size(), c.pages == 4 ? 3u : 1u);
  }
}

// Opened read-only, the database is read along the row chain and the index is not touched.
TEST_F(IndexTest, ReadOnlyDatabaseWalksTheRowChain) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    std::string text = "database D kind " + std::to_string(kind) +
                       "\ntable T\n  column N integer index\n  column M integer\n"
                       "  row 1 | 1\n  row 2 | 2\n  row 1 | 3\n  deleted 1 | 4\nend\n";
    std::string name = "RDO" + std::to_string(kind);
    DbHandle* db = build_and_open(text, name, kind, 2);
    ASSERT_NE(db, nullptr);
    Answer a = select(db, "T", "WHERE N = 1");
    EXPECT_FALSE(a.used_index);
    EXPECT_EQ(a.rows.size(), 2u);
    EXPECT_EQ(db->cache->in_use, 0);
  }
}

// Each cursor keeps its own index answer: another cursor's look-up in between, on the same table
// and column, changes nothing for the first.
TEST_F(IndexTest, CursorsKeepTheirOwnIndexAnswers) {
  DbHandle* db = build_and_open(R"(
database D kind 1
table T
  column N integer index
  row 1
  row 2
  row 1
  row 2
  row 1
end
)", "TWO", 1);
  ASSERT_NE(db, nullptr);
  TableCursor* a = Vqopentable(db, "T");
  Vqwhere(a, "WHERE N = 1");
  ASSERT_EQ(status(), 0);
  std::vector<int32_t> first;
  ASSERT_NE(Vqnextrow(a), nullptr);
  first.push_back(a->current);
  Answer other = select(db, "T", "WHERE N = 2");
  EXPECT_TRUE(other.used_index);
  EXPECT_EQ(other.rows.size(), 2u);
  while (Vqnextrow(a) != nullptr) first.push_back(a->current);
  Vqclosetable(a);
  EXPECT_EQ(first.size(), 3u);
}

// A cursor following an index reads only the start of a fresh window: rows longer than that,
// rows side by side and the last row of File 2 still come whole, as the row chain gives them.
TEST_F(IndexTest, RowsFollowedByTheIndexComeWhole) {
  std::string text = "database D kind 1\ntable T\n  column N integer index\n  column S text 1500\n";
  const int kRows = 12;
  for (int i = 0; i < kRows; ++i)
    text += "  row " + std::to_string(i % 4) + " | " + std::string(i % 3 == 0 ? 1400 : 30, 'a' + i) + "\n";
  text += "end\n";
  auto [db, chain] = build_pair(text, "WHOLE", 1);
  ASSERT_NE(db, nullptr);
  ASSERT_NE(chain, nullptr);
  // Every selected row's bytes, in the order handed out.
  auto rows_of = [](DbHandle* d, const std::string& clause, bool* used_index) {
    std::vector<std::string> out;
    TableCursor* cursor = Vqopentable(d, "T");
    Vqwhere(cursor, clause.c_str());
    *used_index = cursor->index_scan_active != 0;
    while (const char* row = Vqnextrow(cursor)) out.emplace_back(row, cursor->row_bytes);
    Vqclosetable(cursor);
    return out;
  };
  for (int key = 0; key < 4; ++key) {
    SCOPED_TRACE(key);
    std::string clause = "WHERE N = " + std::to_string(key);
    bool indexed = false, unused = false;
    std::vector<std::string> got = rows_of(db, clause, &indexed);
    EXPECT_TRUE(indexed);
    EXPECT_EQ(got, rows_of(chain, clause, &unused));
    EXPECT_EQ(got.size(), 3u);
  }
  Vqclosedb(chain);
  Vqclosedb(db);
}

// A damaged tree or chain, or a kind-2 entry whose chain does not lead to its own first row, is
// not trusted: the cursor walks the row chain and answers as a copy opened read-only does.
TEST_F(IndexTest, DamagedIndexesFallBackToTheRowChain) {
  // Kind 1 File 3: page 1 is the root (entries: key 1 with chain 2:1, key 2, end entry), page 2
  // holds the chain of key 1 in slots 1-3. Kind 2 has the same pages with chain position 2:1.
  struct FaultCase { int kind; const char* fault; };
  const FaultCase cases[] = {
      {1, ""},                                  // the intact index, followed
      {1, "fault index_loop T N"},              // the root names itself: five levels, no leaf
      {1, "fault poke 3 24 00000000"},          // the root has no end entry
      {1, "fault poke 3 4 9DFFFFFF"},           // a child page outside File 3
      {1, "fault poke 3 520 02020000"},         // slot 2 names itself: the chain loops
      {1, "fault poke 3 512 01320000"},         // the chain goes on in a page outside File 3
      {1, "fault poke 3 512 00020000"},         // a chain position that names no slot
      {2, ""},
      {2, "fault poke 3 4 0100FF00"},           // the entry's row is not the chain's first row
      {2, "fault poke 3 8 02000200"},           // chain field 2:2 is no slot's word offset
  };
  int n = 0;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.fault);
    std::string text = "database D kind " + std::to_string(c.kind) +
                       "\ntable T\n  column N integer index\n  column M integer\n"
                       "  row 1 | 1\n  row 1 | 2\n  row 1 | 3\n  row 2 | 4\nend\n" + c.fault + "\n";
    std::string name = "F" + std::to_string(n++);
    ASSERT_TRUE(build(text, name));
    ASSERT_TRUE(build(text, name + "RO"));
    DbHandle* db = open(name, c.kind);
    DbHandle* ro = open(name + "RO", c.kind, 2);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(ro, nullptr);
    const int32_t pages = index_file_pages(db);
    Answer with = select(db, "T", "WHERE N = 1");
    Answer without = select(ro, "T", "WHERE N = 1");
    EXPECT_EQ(with.where_status, 0);
    EXPECT_EQ(with.used_index, c.fault[0] == '\0');
    EXPECT_EQ(with.rows, without.rows);
    EXPECT_EQ(with.rows.size(), 3u);
    EXPECT_EQ(with.end_status, kStatusEndOfData);
    EXPECT_EQ(index_file_pages(db), pages);  // nothing was appended
  }
}
