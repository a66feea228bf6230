// tests/storage/index/index_pages_kept_test.cpp: the File 3 pages and File 2 pieces a database
// keeps between look-ups: later look-ups read nothing and call no host function, with the answers
// of the row chain; pages the library writes are kept as written, and so are the rows it changes;
// a page whose write failed is read from the file again; a shared database reads every look-up's
// pieces afresh.
#include <cstring>
#include <string>
#include <vector>

#include "dblib/storage/files/db_files.h"
#include "dblib/storage/index/index_key.h"
#include "dblib/storage/index/index_search.h"
#include "dblib/storage/index/new_index.h"
#include "dblib/storage/pages/page_cache.h"
#include "dblib/storage/pages/page_store.h"
#include "dblib/storage/rows/row_read.h"
#include "platform/call_counts.h"
#include "tests/storage/index/index_fixture.h"

using namespace dblib;

namespace {

// Keys 1-20 in a three-level tree (4 entries a page), 7 three times; 21 is missing.
std::string tree_database(int kind) {
  std::string text = "database D kind " + std::to_string(kind) +
                     "\ntable T\n  column N integer index 4\n  column M integer\n";
  for (int k = 1; k <= 20; ++k) text += "  row " + std::to_string(k) + " | " + std::to_string(k) + "\n";
  text += "  row 7 | 30\n  row 7 | 31\nend\n";
  return text;
}

}  // namespace

// After a first round of look-ups, a second one reads no page of File 3 and no piece of File 2,
// and makes no call of the host, with the answers of the row chain every time.
TEST_F(IndexTest, LaterLookupsReadNoIndexPage) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    const std::string name = "KEPT" + std::to_string(kind);
    auto [db, chain] = build_pair(tree_database(kind), name, kind);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(chain, nullptr);
    std::vector<std::string> clauses;
    std::vector<std::vector<int32_t>> expected;
    for (int k = 1; k <= 21; ++k) {
      clauses.push_back("WHERE N = " + std::to_string(k));
      expected.push_back(select(chain, "T", clauses.back()).rows);
    }

    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      reset_file3_page_counts();
      plat_reset_call_counts();
      uint64_t lookups_with_rows = 0;
      for (size_t i = 0; i < clauses.size(); ++i) {
        Answer a = select(db, "T", clauses[i]);
        EXPECT_TRUE(a.used_index) << clauses[i];
        EXPECT_EQ(a.rows, expected[i]) << clauses[i];
        if (!a.rows.empty()) ++lookups_with_rows;
      }
      EXPECT_EQ(lookups_with_rows, 20u);
      if (round == 0) {
        EXPECT_GT(file3_page_counts().file_reads, 0u);
        continue;
      }
      EXPECT_EQ(file3_page_counts().file_reads, 0u);
      EXPECT_GT(file3_page_counts().kept_hits, 0u);
      // The rows' pieces of File 2 are kept as well: no call of the host at all.
      EXPECT_EQ(plat_call_total(plat_call_counts()), 0u);
    }
    Vqclosedb(chain);
    Vqclosedb(db);
  }
}

// A new index is appended as zero pages and its root is then written with its end entry: once the
// six slots have let go of the root, a look-up on the new index gets the page as written, from
// memory.
TEST_F(IndexTest, PagesWrittenByTheLibraryAreKeptAsWritten) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    const std::string name = "WRITE" + std::to_string(kind);
    DbHandle* db = build_and_open(tree_database(kind), name, kind);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(select(db, "T", "WHERE N = 7").rows.size(), 3u);
    const int32_t root = new_index(db);
    ASSERT_GT(root, 0);
    ASSERT_EQ(flush_pages(db), 1);
    db->cache->in_use = 0;  // the six slots forget their pages; the kept ones stay

    reset_file3_page_counts();
    db->columns[1].index_root = root;
    int32_t next = 0, pos = 0;
    uint32_t key = 5;
    EXPECT_EQ(index_lookup(db, make_index_key(kind, &key, 4, kTypeInteger, 4), 2, &next, &pos),
              kIndexNoMatch);
    EXPECT_EQ(db->cache->search.root_end_pointer, 1);
    EXPECT_EQ(db->cache->search.root_end_chain, chain_position(kind, root + 1, 0));
    EXPECT_EQ(file3_page_counts().file_reads, 0u);
    Vqclosedb(db);
  }
}

// A page whose write fails may be half written: it is read from the file again.
TEST_F(IndexTest, PageWhoseWriteFailedIsReadAgain) {
  DbHandle* db = build_and_open(tree_database(1), "FAILW", 1, 2);  // read-only: writes fail
  ASSERT_NE(db, nullptr);
  uint8_t page[kPageBytes], changed[kPageBytes], again[kPageBytes];
  ASSERT_EQ(store_read_page(db, 1, page), 1);
  std::memcpy(changed, page, sizeof changed);
  changed[0] ^= 0xFF;
  reset_file3_page_counts();
  EXPECT_EQ(store_read_page(db, 1, again), 1);
  EXPECT_EQ(file3_page_counts().kept_hits, 1u);
  EXPECT_EQ(store_write_page(db, 1, changed), 0);
  EXPECT_EQ(store_read_page(db, 1, again), 1);
  EXPECT_EQ(file3_page_counts().file_reads, 1u);
  EXPECT_EQ(std::memcmp(again, page, sizeof page), 0);
  Vqclosedb(db);
}

// A row changed through a cursor that followed the index is written at close; later look-ups,
// served from the kept pieces, hand out the changed row, as File 2 holds it.
TEST_F(IndexTest, RowsTheLibraryChangesAreKeptAsWritten) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    const std::string name = "CHG" + std::to_string(kind);
    DbHandle* db = build_and_open(tree_database(kind), name, kind);
    ASSERT_NE(db, nullptr);
    auto second_column = [&](const char* clause) {
      std::vector<int32_t> values;
      TableCursor* cursor = Vqopentable(db, "T");
      EXPECT_NE(cursor, nullptr);
      if (cursor == nullptr) return values;
      EXPECT_EQ(Vqwhere(cursor, clause), 1);
      while (const char* row = Vqnextrow(cursor)) {
        int32_t value;
        std::memcpy(&value, row + 4, 4);
        values.push_back(value);
      }
      Vqclosetable(cursor);
      return values;
    };
    EXPECT_EQ(second_column("WHERE N = 5"), std::vector<int32_t>{5});

    TableCursor* writer = Vqopentable(db, "T");
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(Vqwhere(writer, "WHERE N = 5"), 1);
    char* row = const_cast<char*>(Vqnextrow(writer));
    ASSERT_NE(row, nullptr);
    const int32_t changed = 555;
    std::memcpy(row + 4, &changed, 4);
    writer->changed_start = kind == 1 ? writer->current + kRowHeaderBytes + 4 : 1;
    writer->changed_count = kind == 1 ? 4 : kBlockBytes;
    ASSERT_EQ(Vqclosetable(writer), 1);

    plat_reset_call_counts();
    EXPECT_EQ(second_column("WHERE N = 5"), std::vector<int32_t>{555});
    EXPECT_EQ(plat_call_counts().reads, 0u);
    Vqclosedb(db);
    DbHandle* again = open(name, kind, 2);
    ASSERT_NE(again, nullptr);
    db = again;
    EXPECT_EQ(second_column("WHERE N = 5"), std::vector<int32_t>{555});
    Vqclosedb(db);
  }
}
