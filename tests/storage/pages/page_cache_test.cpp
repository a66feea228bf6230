// tests/storage/pages/page_cache_test.cpp: the File 3 page cache on a hand-made handle over a File 3 of
// numbered pages: replacement order, dirty victims, saturating hits, appends, flushing and the
// read-only refusal.
#include "dblib/storage/pages/page_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dblib/storage/files/db_files.h"
#include "dblib/storage/files/locks.h"
#include "dblib/storage/pages/page_store.h"
#include "platform/platform.h"
#include "tests/storage/storage_dir.h"

using namespace dblib;

namespace {

class PageCacheTest : public StorageDirTest {
 protected:
  void SetUp() override {
    StorageDirTest::SetUp();
    db_.file3 = -1;
  }
  void TearDown() override {
    store_detach(&db_);
    if (db_.file3 >= 0) plat_close(db_.file3);
    lib_settings.multi_user = 0;
    StorageDirTest::TearDown();
  }

  // A File 3 of `pages` pages, page n filled with the byte n, opened with code; the handle's
  // size field says `recorded_pages` pages (kind 1 in bytes, kind 2 in pages + 1).
  void make_file3(int pages, int kind = 1, int code = kOpenExclusive, int recorded_pages = -1) {
    std::vector<uint8_t> bytes(static_cast<size_t>(pages) * kPageBytes);
    for (int p = 0; p < pages; ++p)
      std::memset(bytes.data() + p * kPageBytes, p + 1, kPageBytes);
    path_ = base("T3.vqf");
    write_bytes(path_, bytes);
    std::memset(&db_, 0, sizeof db_);
    std::memset(&cache_, 0, sizeof cache_);
    db_.kind = static_cast<int16_t>(kind);
    db_.file1 = db_.file2 = -1;
    db_.file3 = plat_open(path_.c_str(), code);
    ASSERT_GE(db_.file3, 0);
    db_.cache = &cache_;
    db_.open_mode = code == kOpenReadOnly ? 2 : 0;
    int recorded = recorded_pages >= 0 ? recorded_pages : pages;
    db_.file3_size_raw = kind == 2 ? recorded + 1 : recorded * kPageBytes;
    write_refused = 0;
  }

  bool cached(int32_t page_no) const {
    for (int i = 0; i < cache_.in_use; ++i)
      if (cache_.page_no[i] == page_no) return true;
    return false;
  }
  void get(std::initializer_list<int> pages) {
    for (int p : pages) ASSERT_NE(get_page(&db_, p), nullptr) << "page " << p;
  }

  std::string path_;
  DbHandle db_;
  PageCache cache_;
};

TEST_F(PageCacheTest, MissReadsThePageAndHitReturnsTheSameCopy) {
  make_file3(3);
  uint8_t* first = get_page(&db_, 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first[0], 2);
  EXPECT_EQ(first[511], 2);
  EXPECT_EQ(get_page(&db_, 2), first);
  EXPECT_EQ(cache_.in_use, 1);
  EXPECT_EQ(cache_.hits[0], 2);
  EXPECT_EQ(cache_.last_page, first);
}

TEST_F(PageCacheTest, VictimIsLeastHitOtherThanCurrentLowestSlotOnTie) {
  make_file3(9);
  get({1, 2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 2, 3, 4, 5, 6});  // slot 0 one hit, others three
  get({1});                                               // slot 0: two hits and current
  get({7});  // slot 0 is the least hit but current: slots 1-5 tie, slot 1 (page 2) goes
  EXPECT_TRUE(cached(1));
  EXPECT_FALSE(cached(2));
  EXPECT_EQ(cache_.page_no[1], 7);
  EXPECT_EQ(cache_.current, 1);
  get({8});  // now slot 0 (two hits) is the least hit and not current
  EXPECT_FALSE(cached(1));
  EXPECT_EQ(cache_.page_no[0], 8);
  EXPECT_EQ(cache_.in_use, 6);
}

TEST_F(PageCacheTest, DirtyVictimIsWrittenBeforeItsSlotIsReused) {
  make_file3(8);
  uint8_t* page = get_page(&db_, 1);
  ASSERT_NE(page, nullptr);
  page[0] = 0xAB;
  EXPECT_EQ(mark_dirty(&db_, 1), 1);
  EXPECT_EQ(db_.changed, 1);
  get({2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 7});  // page 1 has the fewest hits
  EXPECT_FALSE(cached(1));
  EXPECT_EQ(read_bytes(path_)[0], 0xAB);
  EXPECT_EQ(read_bytes(path_)[1], 1);
}

TEST_F(PageCacheTest, FailedWriteOfDirtyVictimKeepsTheVictim) {
  make_file3(8, 1, kOpenReadOnly);
  get({1});
  ASSERT_EQ(mark_dirty(&db_, 1), 1);
  get({2, 3, 4, 5, 6, 2, 3, 4, 5, 6});
  EXPECT_EQ(get_page(&db_, 7), nullptr);
  EXPECT_EQ(lib_status, kStatusWriteError);
  EXPECT_TRUE(cached(1));
  EXPECT_FALSE(cached(7));
}

TEST_F(PageCacheTest, HitCountStopsAt30000) {
  make_file3(1);
  for (int i = 0; i < 30005; ++i) ASSERT_NE(get_page(&db_, 1), nullptr);
  EXPECT_EQ(cache_.hits[0], 30000);
}

TEST_F(PageCacheTest, PageJustPastTheEndIsAppendedAsZeroPage) {
  struct Case { int kind; int32_t size_after; };
  const Case cases[] = {{1, 4 * kPageBytes}, {2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    make_file3(3, c.kind);
    uint8_t* page = get_page(&db_, 4);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page[0], 0);
    EXPECT_EQ(page[511], 0);
    EXPECT_EQ(db_.file3_size_raw, c.size_after);
    EXPECT_EQ(read_bytes(path_).size(), 4u * kPageBytes);
    plat_close(db_.file3);
    db_.file3 = -1;
  }
}

TEST_F(PageCacheTest, PageFurtherOutOrNotInTheFileIsAReadError) {
  make_file3(3, 1, kOpenExclusive, 5);  // the handle believes in five pages
  EXPECT_EQ(get_page(&db_, 7), nullptr);  // two past the recorded end: a damaged link
  EXPECT_EQ(lib_status, kStatusReadError);
  EXPECT_EQ(read_bytes(path_).size(), 3u * kPageBytes);
  EXPECT_EQ(get_page(&db_, 5), nullptr);  // recorded but missing from the file
  EXPECT_EQ(lib_status, kStatusReadError);
  EXPECT_EQ(get_page(&db_, 5), nullptr);  // the failed slot does not pretend to hold it
  EXPECT_EQ(get_page(&db_, 0), nullptr);
  EXPECT_EQ(lib_status, kStatusReadError);
  ASSERT_NE(get_page(&db_, 3), nullptr);
  EXPECT_EQ(get_page(&db_, 3)[0], 3);
}

TEST_F(PageCacheTest, FlushWritesDirtyPagesAndMarkDirtyNeedsACachedPage) {
  make_file3(3);
  EXPECT_EQ(mark_dirty(&db_, 2), 0);
  EXPECT_EQ(db_.changed, 0);
  get_page(&db_, 2)[5] = 0x77;
  get_page(&db_, 3)[5] = 0x66;
  ASSERT_EQ(mark_dirty(&db_, 2), 2);
  EXPECT_EQ(flush_pages(&db_), 1);
  std::vector<uint8_t> bytes = read_bytes(path_);
  EXPECT_EQ(bytes[kPageBytes + 5], 0x77);
  EXPECT_EQ(bytes[2 * kPageBytes + 5], 3);  // not marked, not written
  EXPECT_EQ(cache_.dirty[0], 0);
}

TEST_F(PageCacheTest, ReadOnlyDatabaseRefusesToFlush) {
  make_file3(3, 1, kOpenReadOnly);
  get_page(&db_, 1)[0] = 0x55;
  ASSERT_EQ(mark_dirty(&db_, 1), 1);
  EXPECT_EQ(flush_pages(&db_), 1);
  EXPECT_EQ(write_refused, 2);
  EXPECT_EQ(cache_.dirty[0], 1);
  EXPECT_EQ(read_bytes(path_)[0], 1);
}

TEST_F(PageCacheTest, InvalidatedCacheReadsPagesAgain) {
  make_file3(2);
  ASSERT_NE(get_page(&db_, 1), nullptr);
  std::vector<uint8_t> bytes = read_bytes(path_);
  bytes[0] = 0x42;  // another process changes the page
  write_bytes(path_, bytes);
  EXPECT_EQ(get_page(&db_, 1)[0], 1);
  invalidate_pages(&db_);
  EXPECT_EQ(cache_.in_use, 0);
  EXPECT_EQ(get_page(&db_, 1)[0], 0x42);
}

TEST_F(PageCacheTest, SharedDatabaseLooksAtTheHeaderBeforeAppending) {
  build("database SHARED kind 1\ntable T\n column A integer index\n row 1\n row 2\nend\n",
        "SHARED");
  lib_settings.multi_user = 1;
  DbHandle* db = Vqopendb(base("SHARED").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(db->locking_active, 1);
  int32_t pages = static_cast<int32_t>(file3_bytes(db) / kPageBytes);
  ASSERT_GE(pages, 1);

  EXPECT_EQ(get_page(db, pages + 1), nullptr);  // nobody appended it
  EXPECT_EQ(lib_status, kStatusReadFile1);
  EXPECT_EQ(read_bytes(file("SHARED", 3)).size(), static_cast<size_t>(pages) * kPageBytes);

  // Another process appends a page and records it in the header.
  std::vector<uint8_t> file3 = read_bytes(file("SHARED", 3));
  file3.resize(file3.size() + kPageBytes, 0x5A);
  write_bytes(file("SHARED", 3), file3);
  std::vector<uint8_t> file1 = read_bytes(file("SHARED", 1));
  int32_t grown = (pages + 1) * kPageBytes;
  for (int i = 0; i < 4; ++i) file1[46 + i] = static_cast<uint8_t>((grown >> (8 * i)) & 0xFF);
  write_bytes(file("SHARED", 1), file1);
  uint8_t* page = get_page(db, pages + 1);
  ASSERT_NE(page, nullptr) << lib_status;
  EXPECT_EQ(page[0], 0x5A);
  EXPECT_EQ(db->file3_size_raw, grown);

  // Holding the open lock, this process appends the next page itself.
  ASSERT_EQ(take_open_lock(db, false), 0);
  page = get_page(db, pages + 2);
  ASSERT_NE(page, nullptr) << lib_status;
  EXPECT_EQ(page[0], 0);
  EXPECT_EQ(db->file3_size_raw, grown + kPageBytes);
  release_open_lock(db);
  EXPECT_EQ(db->lock_depth, 0);
}

// A search's read of a page: a slot's copy first (a changed one included), else the kept copy in
// place without taking a slot, else read into a slot as get_page() reads it; a shared database
// always goes through the slots.
TEST_F(PageCacheTest, PeekHandsOutTheSlotsCopyFirstThenTheKeptOne) {
  make_file3(9);
  store_attach(&db_);
  get({1, 2, 3, 4, 5, 6, 7});  // page 1 leaves its slot for page 7, and stays kept
  ASSERT_FALSE(cached(1));
  const uint8_t* kept = peek_page(&db_, 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept[0], 1);
  EXPECT_EQ(kept[511], 1);
  EXPECT_FALSE(cached(1));
  for (int i = 0; i < 6; ++i) EXPECT_NE(kept, cache_.pages[i]);

  uint8_t* changed = get_page(&db_, 2);
  ASSERT_NE(changed, nullptr);
  changed[0] = 0xAB;
  ASSERT_EQ(mark_dirty(&db_, 2), 2);
  EXPECT_EQ(peek_page(&db_, 2), changed);
  EXPECT_EQ(peek_page(&db_, 2)[0], 0xAB);

  ASSERT_FALSE(cached(8));
  const uint8_t* read = peek_page(&db_, 8);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read[0], 8);
  EXPECT_TRUE(cached(8));

  db_.locking_active = 1;
  ASSERT_FALSE(cached(1));
  const uint8_t* shared = peek_page(&db_, 1);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared[0], 1);
  EXPECT_TRUE(cached(1));
  db_.locking_active = 0;
}

}  // namespace
