// tests/storage/index/index_search_test.cpp: index_find, index_lookup, index_next and new_index on
// indexes written by the builder: trees of one to three levels, duplicate chains with deleted
// slots, the lowered text key, and a new empty index appended to File 3.
#include <map>
#include <string>
#include <vector>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/storage/index/index_key.h"
#include "dblib/storage/index/index_search.h"
#include "dblib/storage/index/new_index.h"
#include "dblib/storage/pages/page_cache.h"
#include "tests/storage/index/index_fixture.h"

using namespace dblib;

namespace {

// The rows of one key as index_lookup and index_next give them.
std::vector<int32_t> key_rows(DbHandle* db, uint32_t key, int column_no) {
  std::vector<int32_t> rows;
  int32_t next = 0, pos = 0;
  int r = index_lookup(db, key, column_no, &next, &pos);
  if (r == kIndexNoMatch) return rows;
  rows.push_back(next);
  if (r == kIndexSingleRow) return rows;
  for (int guard = 0; guard < 10000; ++guard) {
    int32_t row = index_next(db, &pos);
    if (row == 0) break;
    rows.push_back(row);
  }
  return rows;
}

// The key of an INTEGER value in a database of the given kind.
uint32_t int_key(int32_t v, int kind = 1) { return make_index_key(kind, &v, 4, kTypeInteger, 4); }

}  // namespace

// Every even value 2..2k appears 1 to 3 times, interleaved; odd values are absent and fall between
// the keys, before the first and after the last. With 4 entries a page (3 keys and the end entry)
// 3, 9 and 20 keys make trees of one, two and three levels.
TEST_F(IndexTest, LookupsOnTreesOfOneTwoAndThreeLevels) {
  struct TreeCase { int keys; int levels; };
  const TreeCase cases[] = {{3, 1}, {9, 2}, {20, 3}};
  for (int kind : {1, 2}) {
    for (const TreeCase& c : cases) {
      SCOPED_TRACE("kind " + std::to_string(kind) + ", keys " + std::to_string(c.keys));
      std::string text = "database D kind " + std::to_string(kind) +
                         "\ntable T\n  column N integer index 4\n  column X integer\n";
      for (int copy = 0; copy < 3; ++copy)
        for (int k = 1; k <= c.keys; ++k)
          if (copy <= k % 3) text += "  row " + std::to_string(2 * k) + " | " + std::to_string(copy) + "\n";
      text += "end\n";
      std::string name = "T" + std::to_string(kind) + "_" + std::to_string(c.keys);
      DbHandle* db = build_and_open(text, name, kind);
      ASSERT_NE(db, nullptr);

      // The expected answer of every key, from the row chain.
      std::map<int32_t, std::vector<int32_t>> expected;
      TableCursor* cursor = Vqopentable(db, "T");
      ASSERT_NE(cursor, nullptr);
      while (const char* row = Vqnextrow(cursor))
        expected[get_le32(reinterpret_cast<const uint8_t*>(row))].push_back(row_id(db, cursor->current));
      Vqclosetable(cursor);
      ASSERT_EQ(static_cast<int>(expected.size()), c.keys);

      for (const auto& [value, rows] : expected) {
        SCOPED_TRACE(value);
        EXPECT_EQ(key_rows(db, int_key(value, kind), 1), rows);
        EXPECT_EQ(db->cache->search.depth + 1, c.levels);
        EXPECT_EQ(db->cache->search.root, db->columns[0].index_root);
        EXPECT_EQ(db->cache->search.path[0], db->columns[0].index_root);
      }
      for (int32_t absent : {-5, 0, 1, 7, 2 * c.keys - 1, 2 * c.keys + 1, 1 << 30}) {
        SCOPED_TRACE(absent);
        EXPECT_TRUE(key_rows(db, int_key(absent, kind), 1).empty());
      }
      // The root's end entry bookkeeping is recorded on every search.
      EXPECT_EQ(db->cache->search.root_end_pointer, kIndexRootEndPointer);
      EXPECT_GT(db->cache->search.root_end_chain, 0);
    }
  }
}

// Below the root, an end entry may carry the child of the keys above the page's last separator
// (a negative pointer, like any entry that leads down); the search follows it.
TEST_F(IndexTest, EndEntryBelowTheRootLeadsToItsChild) {
  std::string text = "database D kind 1\ntable T\n  column N integer index 4\n";
  for (int k = 1; k <= 20; ++k) text += "  row " + std::to_string(k) + "\n";
  ASSERT_TRUE(build(text + "end\n", "ENDC"));
  // In the root's first child, the last separator becomes the page's end entry.
  std::vector<uint8_t> f3 = read_bytes(file("ENDC", 3));
  const IndexEntry first = read_index_entry(f3.data(), 0);  // the builder puts the root on page 1
  ASSERT_LT(first.pointer, 0);
  uint8_t* child = f3.data() + static_cast<size_t>(-first.pointer - 1) * 512;
  const int end = find_end_entry(child, 1);
  ASSERT_GE(end, 2);
  IndexEntry last = read_index_entry(child, end - 1);
  ASSERT_LT(last.pointer, 0);
  const uint32_t above = read_index_entry(child, end - 2).key;  // keys above this reach the end
  last.key = kIndexEndKind1;
  write_index_entry(child, end - 1, last);
  write_bytes(file("ENDC", 3), f3);

  DbHandle* db = open("ENDC", 1);
  ASSERT_NE(db, nullptr);
  for (int32_t v = 1; v <= 20; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(key_rows(db, int_key(v), 1).size(), 1u);
    if (static_cast<uint32_t>(v) == above + 1) {
      EXPECT_EQ(db->cache->search.depth, 2);
    }
    Answer a = select(db, "T", "WHERE N = " + std::to_string(v));
    EXPECT_TRUE(a.used_index);
    EXPECT_EQ(a.rows.size(), 1u);
  }
}

// Deleted rows stay in the duplicate chain of their value as deleted slots (kind 1: minus the
// row's address, kind 2: 0); the walk skips them.
TEST_F(IndexTest, DuplicateChainsSkipDeletedSlots) {
  const char* const kTable = R"(
table T
  column N integer index
  column TAG text 4
  deleted 5 | a
  row 5 | b
  deleted 5 | c
  row 5 | d
  deleted 6 | e
  deleted 6 | f
  row 7 | g
  deleted 7 | h
  deleted 8 | i
  row 8 | j
end
)";
  struct KeyCase { int32_t value; std::vector<std::string> tags; };
  const KeyCase cases[] = {{5, {"b", "d"}}, {6, {}}, {7, {"g"}}, {8, {"j"}}};
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    std::string name = "DEL" + std::to_string(kind);
    DbHandle* db = build_and_open("database D kind " + std::to_string(kind) + kTable, name, kind);
    ASSERT_NE(db, nullptr);
    std::map<int32_t, std::string> tag_of;
    TableCursor* cursor = Vqopentable(db, "T");
    while (const char* row = Vqnextrow(cursor))
      tag_of[row_id(db, cursor->current)] = std::string(row + 4, 1);
    Vqclosetable(cursor);

    for (const KeyCase& c : cases) {
      SCOPED_TRACE(c.value);
      std::vector<std::string> tags;
      for (int32_t row : key_rows(db, int_key(c.value, kind), 1)) tags.push_back(tag_of[row]);
      EXPECT_EQ(tags, c.tags);
    }
  }
}

// A text whose hash is 0x7FFFFFFF is indexed under 0x7FFFFFFE, below the end marker, and found
// there by a look-up and by a clause.
TEST_F(IndexTest, LoweredTextKeyIsStoredAndFound) {
  DbHandle* db = build_and_open(R"(
database D kind 1
table T
  column NAME text 7 index
  row plain
  row hex:FFFF5A415A3E4B
  row other
end
)", "LOW", 1);
  ASSERT_NE(db, nullptr);
  IndexEntry e{};
  ASSERT_EQ(index_find(db, 0x7FFFFFFE, 1, &e), kIndexFindReached);
  EXPECT_EQ(e.key, 0x7FFFFFFEu);
  EXPECT_GT(e.pointer, 0);

  Answer a = select(db, "T", "WHERE NAME = \"\xFF\xFFZAZ>K\"");
  EXPECT_EQ(a.where_status, 0);
  EXPECT_TRUE(a.used_index);
  ASSERT_EQ(a.rows.size(), 1u);
  EXPECT_EQ(a.rows[0], e.pointer);
}

// index_find refuses a column without an index or outside the directory, a root page outside
// File 3, and an index whose root names itself (the search stops at five levels).
TEST_F(IndexTest, FindFailsSafelyOnUnusableIndexes) {
  DbHandle* db = build_and_open(R"(
database D kind 1
table T
  column N integer index
  column M integer
  row 1 | 1
  row 2 | 2
end
)", "BAD", 1);
  ASSERT_NE(db, nullptr);
  IndexEntry e{};
  EXPECT_EQ(index_find(db, 1, 0, &e), kIndexFindFailed);
  EXPECT_EQ(index_find(db, 1, 3, &e), kIndexFindFailed);
  EXPECT_EQ(index_find(db, 1, 2, &e), kIndexFindFailed);  // M: root 0
  const int32_t pages = index_file_pages(db);
  db->columns[1].index_root = pages + 1;  // would append a page if it were read
  EXPECT_EQ(index_find(db, 1, 2, &e), kIndexFindFailed);
  EXPECT_EQ(index_file_pages(db), pages);

  ASSERT_TRUE(build(R"(
database D kind 1
table T
  column N integer index
  row 1
  row 2
end
fault index_loop T N
)", "LOOP"));
  DbHandle* looped = open("LOOP", 1);
  ASSERT_NE(looped, nullptr);
  EXPECT_EQ(index_find(looped, 1, 1, &e), kIndexFindFailed);
  EXPECT_EQ(looped->cache->search.depth, kIndexMaxDepth);
  int32_t next = 7, pos = 7;
  EXPECT_EQ(index_lookup(looped, 1, 1, &next, &pos), kIndexNoMatch);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(pos, 0);
}

// A chain position that names no slot, or a page outside File 3, ends the walk with status 14.
TEST_F(IndexTest, ChainWalkEndsOnBadPositions) {
  DbHandle* db = build_and_open(R"(
database D kind 1
table T
  column N integer index
  row 1
end
)", "CH", 1);
  ASSERT_NE(db, nullptr);
  const int32_t pages = index_file_pages(db);
  for (int32_t bad : {-3, 5 * 256 + 0, 5 * 256 + 65, (pages + 1) * 256 + 1, (pages + 9) * 256 + 1}) {
    SCOPED_TRACE(bad);
    set_status(0);
    int32_t pos = bad;
    EXPECT_EQ(index_next(db, &pos), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(lib_status, kStatusReadError);
  }
  EXPECT_EQ(index_file_pages(db), pages);
}

// new_index appends a root holding only its end entry and an empty chain page; a search of the
// new index reaches that end entry and finds nothing.
TEST_F(IndexTest, NewIndexIsAnEmptyRootAndChainPage) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    std::string name = "NEW" + std::to_string(kind);
    DbHandle* db = build_and_open("database D kind " + std::to_string(kind) +
                                      "\ntable T\n  column N integer index\n  column M integer\n"
                                      "  row 1 | 1\nend\n",
                                  name, kind);
    ASSERT_NE(db, nullptr);
    const int32_t pages = index_file_pages(db);
    const int32_t root = new_index(db);
    ASSERT_EQ(root, pages + 1);
    EXPECT_EQ(index_file_pages(db), pages + 2);
    const int32_t first_free = chain_position(kind, root + 1, 0);

    db->columns[1].index_root = root;
    int32_t next = 0, pos = 0;
    EXPECT_EQ(index_lookup(db, 1, 2, &next, &pos), kIndexNoMatch);
    EXPECT_EQ(db->cache->search.root_end_pointer, 1);
    EXPECT_EQ(db->cache->search.root_end_chain, first_free);

    ASSERT_EQ(flush_pages(db), 1);
    std::vector<uint8_t> f3 = read_bytes(file(name, 3, kind));
    ASSERT_EQ(f3.size(), static_cast<size_t>(pages + 2) * 512);
    const uint8_t* page = f3.data() + static_cast<size_t>(root - 1) * 512;
    IndexEntry end = read_index_entry(page, 0);
    EXPECT_EQ(end.key, index_end_marker(kind));
    EXPECT_EQ(end.pointer, 1);
    EXPECT_EQ(end.chain, first_free);
    for (size_t i = 12; i < 1024; ++i) ASSERT_EQ(page[i], 0) << i;
  }
}
