// tests/storage/pages/page_store_test.cpp: the File 2 blocks a database keeps, on a hand-made
// handle over a File 2 of known bytes: pieces read from the kept blocks are the file's bytes (at
// the end of the file too) and need no call of the host once read; writes told to the store reach
// the kept blocks, a failed one makes them be read again, one past the end shows the new end; a
// shared database, a long piece and the blocks past the bound are read from the file each time.
#include "dblib/storage/pages/page_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "dblib/storage/files/db_files.h"
#include "platform/call_counts.h"
#include "platform/platform.h"
#include "tests/storage/storage_dir.h"

using namespace dblib;

namespace {

uint8_t pattern(int64_t at) { return static_cast<uint8_t>((at * 7 + 3) & 0xFF); }

class PageStoreTest : public StorageDirTest {
 protected:
  void TearDown() override {
    close_file2();
    StorageDirTest::TearDown();
  }

  // A File 2 of `size` pattern bytes, opened exclusively on a handle that keeps blocks.
  void make_file2(int64_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int64_t i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = pattern(i);
    path_ = base("T2.vqf");
    write_bytes(path_, bytes);
    open_file2();
  }
  void open_file2() {
    std::memset(&db_, 0, sizeof db_);
    db_.kind = kDbKindVqf;
    db_.file1 = db_.file3 = -1;
    db_.file2 = plat_open(path_.c_str(), kOpenExclusive);
    ASSERT_GE(db_.file2, 0);
    store_attach(&db_);
  }
  void close_file2() {
    if (db_.file2 < 0) return;
    store_detach(&db_);
    plat_close(db_.file2);
    db_.file2 = -1;
  }

  // What the file holds at [at, at + count): the bytes, fewer where it ends.
  std::vector<uint8_t> file_piece(int64_t at, int32_t count) const {
    std::vector<uint8_t> bytes = read_bytes(path_);
    int64_t end = std::min<int64_t>(at + count, static_cast<int64_t>(bytes.size()));
    if (end <= at) return {};
    return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + end);
  }
  std::vector<uint8_t> store_piece(int64_t at, int32_t count) {
    std::vector<uint8_t> buf(static_cast<size_t>(count) + 1, 0xEE);
    int32_t got = store_read_file2(&db_, at, buf.data(), count);
    EXPECT_GE(got, 0);
    EXPECT_EQ(buf[static_cast<size_t>(count)], 0xEE);  // nothing written past the piece
    buf.resize(static_cast<size_t>(std::max(got, 0)));
    return buf;
  }
  // Writes bytes at `at` as the library does, and tells the store.
  void write_piece(int64_t at, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(plat_seek(db_.file2, at), at);
    ASSERT_EQ(plat_write(db_.file2, bytes.data(), static_cast<int32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
    store_wrote_file2(&db_, at, bytes.data(), static_cast<int32_t>(bytes.size()), true);
  }

  std::string path_;
  DbHandle db_{};
};

struct Piece {
  int64_t at;
  int32_t count;
};
// Inside one block, across blocks, whole blocks, reaching and passing the end (5000 bytes: the
// file ends 392 bytes into block 9), and starting past it.
const Piece kPieces[] = {{0, 10},    {5, 512},     {500, 30},  {511, 2},    {1024, 512},
                         {100, 4106}, {4500, 512}, {4608, 392}, {4990, 100}, {4999, 1},
                         {5000, 10},  {5100, 5},   {0, 8192}};

TEST_F(PageStoreTest, PiecesAreTheFilesBytesAndOnceReadNeedNoHostCall) {
  make_file2(5000);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    plat_reset_call_counts();
    for (const Piece& p : kPieces)
      EXPECT_EQ(store_piece(p.at, p.count), file_piece(p.at, p.count)) << p.at << " " << p.count;
    if (round == 1) {
      EXPECT_EQ(plat_call_total(plat_call_counts()), 0u);
    }
  }
}

TEST_F(PageStoreTest, AFileEndingAtABlockBoundaryIsKeptToItsEnd) {
  make_file2(1024);
  EXPECT_EQ(store_piece(900, 512), file_piece(900, 512));
  plat_reset_call_counts();
  EXPECT_EQ(store_piece(1000, 100), file_piece(1000, 100));
  EXPECT_EQ(store_piece(1024, 10), file_piece(1024, 10));
  EXPECT_EQ(plat_call_total(plat_call_counts()), 0u);
}

TEST_F(PageStoreTest, WritesReachTheKeptBlocks) {
  make_file2(5000);
  for (const Piece& p : kPieces) store_piece(p.at, p.count);
  std::vector<uint8_t> changed(700, 0x5A);
  write_piece(300, changed);                           // across blocks 0 and 1
  write_piece(4700, std::vector<uint8_t>(100, 0xA5));  // inside the block the file ends in
  plat_reset_call_counts();
  for (const Piece& p : kPieces)
    EXPECT_EQ(store_piece(p.at, p.count), file_piece(p.at, p.count)) << p.at << " " << p.count;
  EXPECT_EQ(plat_call_total(plat_call_counts()), 0u);
}

TEST_F(PageStoreTest, AWritePastTheEndShowsTheNewEnd) {
  make_file2(5000);
  EXPECT_EQ(store_piece(4900, 512), file_piece(4900, 512));
  write_piece(4990, std::vector<uint8_t>(300, 0x11));  // the file now ends at 5290
  EXPECT_EQ(store_piece(4900, 512), file_piece(4900, 512));
  EXPECT_EQ(store_piece(4900, 512).size(), 390u);
  write_piece(6000, std::vector<uint8_t>(10, 0x22));  // a hole, then 10 bytes
  EXPECT_EQ(store_piece(5200, 1000), file_piece(5200, 1000));
  EXPECT_EQ(store_piece(5200, 1000).size(), 810u);
}

TEST_F(PageStoreTest, AFailedWriteMakesWhatItTouchedBeReadAgain) {
  make_file2(5000);
  EXPECT_EQ(store_piece(0, 2048), file_piece(0, 2048));
  EXPECT_EQ(store_piece(4608, 392), file_piece(4608, 392));
  // Part of each write reached the file (changed from outside here) before it failed.
  uint8_t part[600];
  std::memset(part, 0x77, sizeof part);
  {
    std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(1000);
    file.write(reinterpret_cast<const char*>(part), 40);
    file.seekp(4700);
    file.write(reinterpret_cast<const char*>(part), 40);
    ASSERT_TRUE(file.good());
  }
  store_wrote_file2(&db_, 1000, part, 600, false);
  store_wrote_file2(&db_, 4700, part, 100, false);
  plat_reset_call_counts();
  EXPECT_EQ(store_piece(0, 2048), file_piece(0, 2048));
  EXPECT_EQ(store_piece(4608, 392), file_piece(4608, 392));
  EXPECT_GT(plat_call_counts().reads, 0u);
}

TEST_F(PageStoreTest, ASharedDatabaseAndALongPieceAreReadFromTheFile) {
  make_file2(20000);
  const Piece long_piece{0, kStoreFile2ReadMax + 1};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    plat_reset_call_counts();
    EXPECT_EQ(store_piece(long_piece.at, long_piece.count),
              file_piece(long_piece.at, long_piece.count));
    EXPECT_EQ(plat_call_counts().reads, 1u);
  }
  db_.locking_active = 1;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    plat_reset_call_counts();
    EXPECT_EQ(store_piece(100, 512), file_piece(100, 512));
    EXPECT_EQ(plat_call_counts().reads, 1u);
  }
  db_.locking_active = 0;
  plat_reset_call_counts();
  EXPECT_EQ(store_piece(100, 512), file_piece(100, 512));
  EXPECT_EQ(plat_call_counts().reads, 1u);  // nothing was kept while others could change it
}

TEST_F(PageStoreTest, NoMoreThanTheBoundIsKept) {
  path_ = base("BIG2.vqf");
  const int64_t blocks = kStoreMaxFile2Blocks + 64;
  write_bytes(path_, {});
  std::filesystem::resize_file(path_, static_cast<uintmax_t>(blocks * kStoreFile2Block));
  open_file2();
  uint8_t byte = 0xEE;
  for (int64_t b = 0; b < blocks; ++b)
    ASSERT_EQ(store_read_file2(&db_, b * kStoreFile2Block, &byte, 1), 1);
  plat_reset_call_counts();
  for (int64_t b = 0; b < blocks; ++b)
    ASSERT_EQ(store_read_file2(&db_, b * kStoreFile2Block, &byte, 1), 1);
  EXPECT_EQ(byte, 0);
  EXPECT_EQ(plat_call_counts().reads, 64u);  // the blocks past the bound, read again each time
}

}  // namespace
