// tests/storage/file1/file1_sections_test.cpp: load_header() and store_header() on a kind-1 File 1:
// result codes, the layout the writer recomputes, sections written only when they hold
// something, and a write-back that reproduces the file.
#include "dblib/storage/file1/file1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dblib/storage/open/open_db.h"
#include "platform/platform.h"
#include "tests/storage/storage_dir.h"

using namespace dblib;

namespace {

const char kShop[] = R"(
database SHOP kind 1
owner BOSS
table CUSTOMER
  read_password READER
  modify_password WRITER
  column CUSTNO integer index
  column NAME   text 19
  row 1 | Smith
end
table ORDERS
  column ORDNO  integer
  column AMOUNT dollar
end
)";

class File1Test : public StorageDirTest {
 protected:
  DbHandle* open_alone(const std::string& description) {
    build(description, "SHOP");
    DbHandle* db = open_database(base("SHOP").c_str(), 1, kOpenModeExclusive);
    EXPECT_NE(db, nullptr) << status();
    return db;
  }
  uint8_t buf_[kFile1BlockBytes];
};

TEST_F(File1Test, WritingEverySectionBackReproducesTheFile) {
  DbHandle* db = open_alone(std::string(kShop) + "extension tables 4\nextension columns 6\n");
  ASSERT_NE(db, nullptr);
  std::vector<uint8_t> before = read_bytes(file("SHOP", 1));
  // The directories go through a buffer that holds two records at a time.
  for (int section : {0, 1, 4, 5, 6, 7})
    EXPECT_EQ(store_header(db, section, buf_, 2 * 42 + 5), kLoadOk) << section;
  EXPECT_EQ(read_bytes(file("SHOP", 1)), before);
}

TEST_F(File1Test, WriterLaysSectionsOutFromTheCurrentCounts) {
  DbHandle* db = open_alone(std::string(kShop) + "extension tables 4\n");
  ASSERT_NE(db, nullptr);
  // A third table with one new column, appended in memory.
  TableDef* t = &db->tables[2];
  std::strcpy(t->name, "NEWTAB");
  std::memcpy(t->read_password, "NONE    ", 8);
  std::memcpy(t->modify_password, "NONE    ", 8);
  t->row_words = 2;
  t->column_count = 1;
  t->first_column = 5;
  std::strcpy(db->columns[4].name, "NEWCOL");
  db->columns[4].position = 1;
  db->columns[4].type = kTypeInteger;
  db->columns[4].length = 1;
  db->table_count = 3;
  db->column_count = 5;
  for (int section : {0, 4, 5, 6, 7}) ASSERT_EQ(store_header(db, section, buf_, sizeof buf_), 0);

  const int16_t offsets[8] = {1, 138, 1098, 1218, 1218, 1230, 1230, 1356};
  const int16_t lengths[8] = {56, 960, 120, 0, 12, 0, 126, 90};
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(db->section_offset[s], offsets[s]);
    EXPECT_EQ(db->section_length[s], lengths[s]);
    EXPECT_EQ(peek16(file("SHOP", 1), 2 + 2 * s), offsets[s]);
    EXPECT_EQ(peek16(file("SHOP", 1), 18 + 2 * s), lengths[s]);
  }
  EXPECT_EQ(peek16(file("SHOP", 1), 54), 2048);

  close_files(db);
  // A fresh open reads the new dictionary back, passwords unscrambled again.
  DbHandle* again = open_database(base("SHOP").c_str(), 1, kOpenModeReadOnly);
  ASSERT_NE(again, nullptr) << status();
  EXPECT_EQ(again->table_count, 3);
  EXPECT_STREQ(again->tables[2].name, "NEWTAB");
  EXPECT_STREQ(again->columns[4].name, "NEWCOL");
  EXPECT_EQ(std::string(again->tables[0].modify_password, 8), "WRITER  ");
  EXPECT_EQ(std::string(again->owner, 8), "BOSS    ");
  EXPECT_EQ(again->table_ext_size, 4);
}

TEST_F(File1Test, SettingsSectionIsNeverWritten) {
  DbHandle* db = open_alone(std::string(kShop) + "set null_text ABCD\n");
  ASSERT_NE(db, nullptr);
  std::vector<uint8_t> before = read_bytes(file("SHOP", 1));
  std::strcpy(db->settings.null_text, "XXXX");
  EXPECT_EQ(store_header(db, 2, buf_, sizeof buf_), kLoadBadRequest);
  EXPECT_EQ(store_header(db, 3, buf_, sizeof buf_), kLoadBadRequest);
  EXPECT_EQ(store_header(db, 8, buf_, sizeof buf_), kLoadBadRequest);
  EXPECT_EQ(read_bytes(file("SHOP", 1)), before);
}

TEST_F(File1Test, EmptyExtensionSectionIsNotWritten) {
  DbHandle* db = open_alone(kShop);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->table_ext_size, 0);
  std::vector<uint8_t> before = read_bytes(file("SHOP", 1));
  EXPECT_EQ(store_header(db, 4, buf_, sizeof buf_), kLoadOk);
  EXPECT_EQ(store_header(db, 5, buf_, sizeof buf_), kLoadOk);
  EXPECT_EQ(read_bytes(file("SHOP", 1)), before);
}

TEST_F(File1Test, LoadResultCodes) {
  DbHandle* db = open_alone(kShop);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(load_header(db, 3, buf_, sizeof buf_), kLoadBadRequest);
  EXPECT_EQ(load_header(db, 8, buf_, sizeof buf_), kLoadBadRequest);
  EXPECT_EQ(load_header(db, 6, buf_, 41), kLoadBadRequest);
  EXPECT_EQ(load_header(db, 7, buf_, 17), kLoadBadRequest);
  EXPECT_EQ(load_header(db, 6, buf_, 42), kLoadOk);  // one record per read
  EXPECT_EQ(load_header(db, 7, buf_, 18), kLoadOk);
  EXPECT_STREQ(db->columns[3].name, "AMOUNT");
  EXPECT_EQ(load_header(db, 1, buf_, sizeof buf_), kLoadOk);

  // The file changes under the open handle.
  poke16(file("SHOP", 1), 0, 0);
  EXPECT_EQ(load_header(db, 0, buf_, sizeof buf_), kLoadBadSignature);
  poke16(file("SHOP", 1), 0, -201);
  poke16(file("SHOP", 1), 50, 81);
  EXPECT_EQ(load_header(db, 0, buf_, sizeof buf_), kLoadReadFailed);
  EXPECT_EQ(db->table_count, 2);  // a header that fails changes nothing
  std::filesystem::resize_file(file("SHOP", 1), 30);
  EXPECT_EQ(load_header(db, 0, buf_, sizeof buf_), kLoadReadFailed);
  EXPECT_EQ(load_header(db, 6, buf_, sizeof buf_), kLoadReadFailed);
}

TEST_F(File1Test, LockParamsFollowTheHeaderSection) {
  DbHandle* db = open_alone(kShop);
  ASSERT_NE(db, nullptr);
  std::memset(&db->locks->params, 0, sizeof db->locks->params);
  ASSERT_EQ(store_header(db, -1, nullptr, 0), kLoadOk);
  const LockParams& lp = db->locks->params;
  EXPECT_EQ(lp.lock_base, 56);
  EXPECT_EQ(lp.open_lock_offset, 136);
  EXPECT_EQ(lp.open_lock_length, 1);
  EXPECT_EQ(lp.table_lock_count, 80);
  EXPECT_EQ(lp.section1_length, 960);
}

TEST_F(File1Test, HeaderRereadTakesOverWhatOthersAppended) {
  DbHandle* db = open_alone(kShop);
  ASSERT_NE(db, nullptr);
  int32_t file3_before = db->file3_size_raw;
  std::vector<uint8_t> bytes = read_bytes(file("SHOP", 1));
  bytes[46] = static_cast<uint8_t>(bytes[46] + 0);  // File 3 size: one page more
  int32_t grown = file3_before + 512;
  for (int i = 0; i < 4; ++i) bytes[46 + i] = static_cast<uint8_t>((grown >> (8 * i)) & 0xFF);
  bytes[50] = 1;  // and a different table count, which a reread must not take over
  write_bytes(file("SHOP", 1), bytes);
  ASSERT_EQ(reread_header(db), 1);
  EXPECT_EQ(db->file3_size_raw, grown);
  EXPECT_EQ(db->table_count, 2);
}

}  // namespace
