// tests/storage/open/open_db_test.cpp: opening databases of both kinds in the three modes, the
// dictionary they bring (owner, settings, extension arrays, date picture), and the statuses of
// every failure, corrupt counts and offsets included.
#include "dblib/storage/open/open_db.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dblib/storage/file1/file1.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/files/db_list.h"
#include "platform/platform.h"
#include "tests/storage/storage_dir.h"

using namespace dblib;

namespace {

const char kShop[] = R"(
database SHOP kind 1
owner BOSS
table CUSTOMER
  read_password READER
  column CUSTNO integer index
  column NAME   text 19
  column SINCE  date
  row 1 | Smith | 1/2/88
  row 2 | Jones | 3/4/89
end
table ORDERS
  column ORDNO  integer
  column AMOUNT dollar
  row 10 | 5.00
end
)";

std::string kind2(const std::string& description) {
  std::string text = description;
  text.replace(text.find("kind 1"), 6, "kind 2");
  return text;
}

// Offsets of the header fields of a kind-1 File 1.
constexpr size_t kSectionOffsets = 2, kSectionLengths = 18, kTableCount = 50, kColumnCount = 52;

class OpenDbTest : public StorageDirTest {
 protected:
  void TearDown() override {
    lib_settings.multi_user = 0;
    StorageDirTest::TearDown();
  }
  DbHandle* open(const std::string& name, int kind = 1, int mode = kOpenModeShared) {
    return open_database(base(name).c_str(), kind, mode);
  }
  // Expects the open to fail with the status.
  void expect_refused(const std::string& name, int16_t code, int kind = 1,
                      int mode = kOpenModeShared) {
    EXPECT_EQ(open(name, kind, mode), nullptr);
    EXPECT_EQ(status(), code);
  }
  int section_offset(const std::string& name, int s) {
    return peek16(file(name, 1), kSectionOffsets + 2 * s);
  }
  int section_length(const std::string& name, int s) {
    return peek16(file(name, 1), kSectionLengths + 2 * s);
  }
};

TEST_F(OpenDbTest, BothKindsOpenInAllModesWithTheirDictionary) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    std::string name = "SHOP" + std::to_string(kind);
    build(kind == 1 ? kShop : kind2(kShop), name);
    for (int mode : {kOpenModeExclusive, kOpenModeShared, kOpenModeReadOnly}) {
      SCOPED_TRACE(mode);
      DbHandle* db = open(name, kind, mode);
      ASSERT_NE(db, nullptr) << status();
      EXPECT_EQ(status(), 0);
      EXPECT_EQ(db->kind, kind);
      EXPECT_EQ(db->open_mode, mode);
      EXPECT_EQ(db->format_number, 201);
      EXPECT_EQ(std::string(db->owner, 8), "BOSS    ");
      EXPECT_EQ(std::string(db->user_name, 8), "NONE    ");
      EXPECT_EQ(db->table_count, 2);
      EXPECT_EQ(db->column_count, 5);
      EXPECT_EQ(db->table_capacity, mode == kOpenModeExclusive ? 80 : 2);
      EXPECT_EQ(db->column_capacity, mode == kOpenModeExclusive ? 800 : 5);
      EXPECT_STREQ(db->tables[0].name, "CUSTOMER");
      EXPECT_EQ(std::string(db->tables[0].read_password, 8), "READER  ");
      EXPECT_EQ(std::string(db->tables[0].modify_password, 8), "NONE    ");
      EXPECT_EQ(db->tables[0].row_words, 14);
      EXPECT_EQ(db->tables[0].row_count, 2);
      EXPECT_EQ(db->tables[1].first_column, 4);
      EXPECT_NE(db->tables[0].first_row, 0);
      EXPECT_STREQ(db->columns[1].name, "NAME");
      EXPECT_EQ(db->columns[1].position, 3);
      EXPECT_EQ(db->columns[1].length, 19);
      EXPECT_NE(db->columns[0].index_root, 0);
      EXPECT_EQ(db->columns[4].type, kTypeDollar);
      EXPECT_GE(db->file1, 0);
      EXPECT_GE(db->file2, 0);
      EXPECT_GE(db->file3, 0);
      EXPECT_EQ(std::string(db->name), base(name) + (kind == 1 ? "1.vqf" : "1.vqs"));
      EXPECT_EQ(db->digit_pos, static_cast<int16_t>(base(name).size()));
      EXPECT_EQ(db_list_last->db, db);
      close_files(db);
    }
  }
}

TEST_F(OpenDbTest, OpenedHandlesAreListedInOpeningOrder) {
  build(kShop, "A");
  build(kShop, "B");
  DbHandle* a = open("A");
  DbHandle* b = open("B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  DbListNode* node = db_list_first;
  while (node != nullptr && node->db != a) node = node->next;
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->next, nullptr);
  EXPECT_EQ(node->next->db, b);
  EXPECT_EQ(node->next, db_list_last);
}

TEST_F(OpenDbTest, NameIsCutAtItsFirstBlank) {
  build(kShop, "ACCOUNTS");
  DbHandle* db = Vqopendb((base("ACCOUNTS") + " DEMO").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(std::string(db->name), base("ACCOUNTS") + "1.vqf");
}

TEST_F(OpenDbTest, BaseNameMustLeaveRoomForDigitExtensionAndTerminator) {
  std::string longest = dir_ + "/";
  longest += std::string(kMaxBaseName - longest.size(), 'L');
  ASSERT_EQ(longest.size(), static_cast<size_t>(kMaxBaseName));
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(kShop, longest, &error)) << error;
  ASSERT_TRUE(vqbuild_from_text(kShop, longest + "M", &error)) << error;
  DbHandle* db = Vqopendb(longest.c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(std::strlen(db->name), 80u);
  EXPECT_EQ(Vqopendb((longest + "M").c_str(), 1), nullptr);
  EXPECT_EQ(status(), kStatusDbNotFound);
  EXPECT_EQ(Vqopendb(nullptr, 1), nullptr);
  EXPECT_EQ(status(), kStatusDbNotFound);
}

TEST_F(OpenDbTest, RequestsThatCannotBeOpened) {
  build(kShop, "SHOP");
  build(kind2(kShop), "SHOP2");
  expect_refused("SHOP", kStatusInvalidDbType, 3);
  expect_refused("SHOP", kStatusInvalidDbType, 0);
  expect_refused("SHOP", kStatusBadOpenMode, 1, 3);
  expect_refused("NOSUCH", kStatusDbNotFound, 1);
  expect_refused("NOSUCH", kStatusDbNotFound, 2);
  expect_refused("SHOP", kStatusDbNotFound, 2);  // a kind-1 database asked for as kind 2
  lib_settings.multi_user = 1;
  expect_refused("SHOP2", kStatusBadOpenMode, 2);
  lib_settings.multi_user = 0;
  ASSERT_NE(open("SHOP2", 2), nullptr);
}

TEST_F(OpenDbTest, MissingRowFileIsNotFoundAndMissingIndexFileOnlyWhenIndexed) {
  build(kShop, "SHOP");
  build("database PLAIN kind 1\ntable T\n column A integer\n row 1\nend\n", "PLAIN");
  std::filesystem::remove(file("SHOP", 3));
  std::filesystem::remove(file("PLAIN", 3));
  expect_refused("SHOP", kStatusDbNotFound);
  DbHandle* db = open("PLAIN");
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(db->file3, -1);
  close_files(db);
  std::filesystem::remove(file("PLAIN", 2));
  expect_refused("PLAIN", kStatusDbNotFound);
}

// Also when multi-user mode first opens File 1 alone to clear stale locks.
TEST_F(OpenDbTest, SignatureOtherThanMinus201IsNotADatabase) {
  for (int multi_user : {0, 1}) {
    for (int signature : {0, 1, 201, -1, -200, -202, 0x7FFF}) {
      SCOPED_TRACE(testing::Message() << "multi_user " << multi_user << " signature "
                                      << signature);
      build(kShop, "SIG");
      poke16(file("SIG", 1), 0, signature);
      lib_settings.multi_user = static_cast<int16_t>(multi_user);
      expect_refused("SIG", kStatusDbNotFound);
    }
  }
}

TEST_F(OpenDbTest, FileInUseExclusivelyIsAModeConflict) {
  build(kShop, "SHOP");
  int other = plat_open(file("SHOP", 1).c_str(), kOpenExclusive);
  ASSERT_GE(other, 0);
  expect_refused("SHOP", kStatusModeConflict);
  lib_settings.multi_user = 1;
  expect_refused("SHOP", kStatusModeConflict);
  plat_close(other);
  ASSERT_NE(open("SHOP"), nullptr) << status();
}

TEST_F(OpenDbTest, ReadOnlyOpensShareWithEachOther) {
  build(kShop, "SHOP");
  DbHandle* first = open("SHOP", 1, kOpenModeReadOnly);
  ASSERT_NE(first, nullptr) << status();
  DbHandle* second = open("SHOP", 1, kOpenModeReadOnly);
  ASSERT_NE(second, nullptr) << status();
  expect_refused("SHOP", kStatusModeConflict, 1, kOpenModeExclusive);
}

TEST_F(OpenDbTest, MultiUserOpenSharesAndHoldsNoLockAfterwards) {
  build(kShop, "SHOP");
  lib_settings.multi_user = 1;
  DbHandle* first = Vqopendb(base("SHOP").c_str(), 1);
  ASSERT_NE(first, nullptr) << status();
  EXPECT_EQ(first->locking_active, 1);
  EXPECT_EQ(first->lock_depth, 0);
  EXPECT_EQ(first->locks->params.lock_base, 56);
  EXPECT_EQ(first->locks->params.open_lock_offset, 136);
  DbHandle* second = Vqopendb(base("SHOP").c_str(), 1);
  ASSERT_NE(second, nullptr) << status();
  // The open lock byte is free again: another open file can take it.
  int probe = plat_open(file("SHOP", 1).c_str(), kOpenShared);
  ASSERT_GE(probe, 0);
  EXPECT_EQ(plat_lock(probe, 136, 1), 0);
  plat_close(probe);
  // Opening alone (mode 0) is refused while the database is shared.
  expect_refused("SHOP", kStatusModeConflict, 1, kOpenModeExclusive);
}

TEST_F(OpenDbTest, OpenLockHeldElsewhereMakesTheDatabaseBusy) {
  build(kShop, "SHOP");
  int holder = plat_open(file("SHOP", 1).c_str(), kOpenShared);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(plat_lock(holder, 136, 1), 0);
  lib_settings.multi_user = 1;
  lib_settings.lock_retries = 2;
  int64_t start = plat_millis();
  expect_refused("SHOP", kStatusBusy);
  EXPECT_GE(plat_millis() - start, 450);  // one wait of 500 ms between the two attempts
  plat_unlock(holder, 136, 1);
  ASSERT_NE(open("SHOP"), nullptr) << status();
  plat_close(holder);
}

TEST_F(OpenDbTest, CorruptKind1DictionaryIsNotFound) {
  struct Fault { const char* what; size_t offset; int value; };
  // Table record 0 of section 6 starts at byte 1217 + 4 ... looked up from the file below.
  const Fault header_faults[] = {
      {"table count above 80", kTableCount, 81},
      {"negative table count", kTableCount, -1},
      {"column count above 800", kColumnCount, 801},
      {"more tables than section 6 holds", kTableCount, 3},
      {"more columns than section 7 holds", kColumnCount, 6},
      {"section 6 beyond the file", kSectionOffsets + 12, 30000},
      {"section 7 negative offset", kSectionOffsets + 14, -5},
      {"section 7 length beyond the file", kSectionLengths + 14, 32000},
      {"section 2 negative length", kSectionLengths + 4, -1},
      {"section 4 beyond the file", kSectionOffsets + 8, 32000},
  };
  for (int multi_user : {0, 1}) {
    for (const Fault& f : header_faults) {
      SCOPED_TRACE(testing::Message() << "multi_user " << multi_user << ": " << f.what);
      build(kShop + std::string("extension tables 4\n"), "BAD");
      poke16(file("BAD", 1), f.offset, f.value);
      lib_settings.multi_user = static_cast<int16_t>(multi_user);
      expect_refused("BAD", kStatusDbNotFound);
    }
  }
}

TEST_F(OpenDbTest, TableColumnRangeOutsideTheColumnDirectoryIsNotFound) {
  struct Fault { const char* what; size_t field; int value; };
  const Fault faults[] = {{"first column 0", 40, 0},
                          {"first column past the end", 40, 5},
                          {"negative column count", 26, -1},
                          {"column count past the end", 26, 3}};
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    build(kShop, "BAD");
    size_t table1 = static_cast<size_t>(section_offset("BAD", 6) - 1) + 42;  // ORDERS
    poke16(file("BAD", 1), table1 + f.field, f.value);
    expect_refused("BAD", kStatusDbNotFound);
  }
}

TEST_F(OpenDbTest, TruncatedFile1IsNotFound) {
  for (int keep : {0, 40, 56, 1100, 1300}) {
    SCOPED_TRACE(keep);
    build(kShop, "CUT");
    std::filesystem::resize_file(file("CUT", 1), keep);
    expect_refused("CUT", kStatusDbNotFound);
    build(kind2(kShop), "CUT2");
    std::filesystem::resize_file(file("CUT2", 1, 2), keep);
    expect_refused("CUT2", kStatusDbNotFound, 2);
  }
}

TEST_F(OpenDbTest, HeaderThatCannotBeReadWhileClearingStaleLocksIsReadFailure) {
  build(kShop, "CUT");
  std::filesystem::resize_file(file("CUT", 1), 40);
  lib_settings.multi_user = 1;
  expect_refused("CUT", kStatusReadFile1);
}

TEST_F(OpenDbTest, CorruptKind2BlocksAreNotFound) {
  struct Fault { const char* what; size_t offset; int value; };
  const Fault faults[] = {{"table count above 40", 984, 41},
                          {"negative table count", 984, -3},
                          {"column count above 400", 1706, 401},
                          {"column count below the tables' columns", 1706, 4},
                          {"first column of table 1 past the end", 1626 + 2, 5},
                          {"first column 0", 1626, 0},
                          {"negative column count of a table", 1066, -2}};
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    build(kind2(kShop), "BAD");
    poke16(file("BAD", 1, 2), f.offset, f.value);
    expect_refused("BAD", kStatusDbNotFound, 2);
  }
}

// Every word of the kind-1 header and of the counts and column ranges of a kind-2 block A, set to
// extreme values: the open either succeeds or reports "Database not found", and never reads out
// of bounds (this is a sanitizer test as much as a status test).
TEST_F(OpenDbTest, ExtremeWordsInTheDictionaryNeverCrash) {
  struct Sweep { int kind; size_t from, to; };
  const Sweep sweeps[] = {{1, 0, 56}, {2, 0, 24}, {2, 984, 1146}, {2, 1626, 1712}};
  for (const Sweep& sw : sweeps) {
    std::string name = "SWEEP" + std::to_string(sw.kind);
    build(sw.kind == 1 ? kShop : kind2(kShop), name);
    std::string path = file(name, 1, sw.kind);
    const std::vector<uint8_t> original = read_bytes(path);
    for (size_t offset = sw.from; offset < sw.to; offset += 2) {
      for (int value : {-32768, -1, 1, 0x7FFF}) {
        SCOPED_TRACE(testing::Message() << "kind " << sw.kind << " offset " << offset
                                        << " value " << value);
        write_bytes(path, original);
        poke16(path, offset, value);
        DbHandle* db = open(name, sw.kind, kOpenModeReadOnly);
        if (db != nullptr) {
          void* tables = Vqtablelist(db, nullptr);
          void* columns = Vqcolumnlist(db, nullptr, nullptr);
          ASSERT_NE(tables, nullptr);
          ASSERT_NE(columns, nullptr);
          Vqfree(tables);
          Vqfree(columns);
          close_files(db);
        } else {
          EXPECT_EQ(status(), kStatusDbNotFound);
        }
      }
    }
  }
}

TEST_F(OpenDbTest, StoredSettingsBecomeCurrentWithTrailingBlanksRemoved) {
  build(std::string(kShop) +
            "set case_sensitive on\n"
            "set compare_tolerance 0.5\n"
            "set null_text \"nul \"\n"
            "set date_format DD.MM.YYYY\n"
            "set time_format HH:MM\n"
            "set currency_symbol \"DM\"\n"
            "set currency_words 1 2 3 4\n"
            "set special_chars \"_;$,'+\"\n",
        "SET");
  DbHandle* db = open("SET");
  ASSERT_NE(db, nullptr) << status();
  for (const char* null_text : {db->settings.null_text, lib_settings.null_text})
    EXPECT_STREQ(null_text, "nul");
  EXPECT_STREQ(db->settings.date_format, "DD.MM.YYYY");
  EXPECT_STREQ(lib_settings.date_format, "DD.MM.YYYY");
  EXPECT_STREQ(lib_settings.time_format, "HH:MM");
  EXPECT_STREQ(lib_settings.currency_symbol, "DM");
  EXPECT_EQ(std::memcmp(lib_settings.currency_symbol, "DM\0\0\0", 5), 0);
  EXPECT_EQ(lib_settings.option_flags[0], 1);
  EXPECT_TRUE(case_sensitive());
  EXPECT_DOUBLE_EQ(lib_settings.compare_tolerance, 0.5);
  EXPECT_DOUBLE_EQ(db->settings.compare_tolerance, 0.5);
  EXPECT_EQ(lib_settings.special_chars[0], '_');
  EXPECT_EQ(lib_settings.currency_words[3], 4);
  EXPECT_EQ(db->settings.day_pos, lib_settings.day_pos);
  EXPECT_EQ(db->settings.marker_2048, 2048);
  // Settings that are not stored in a database stay as they were.
  EXPECT_EQ(lib_settings.decimal_char, '.');
  EXPECT_EQ(lib_settings.lock_retries, 5);
}

TEST_F(OpenDbTest, SettingsSectionOfLengthZeroLeavesTheFactoryDefaults) {
  build(std::string(kShop) + "settings absent\n", "NOSET");
  std::strcpy(lib_settings.null_text, "xyz");  // what an earlier database left behind
  DbHandle* db = open("NOSET");
  ASSERT_NE(db, nullptr) << status();
  EXPECT_STREQ(db->settings.null_text, "-0- ");
  EXPECT_STREQ(db->settings.date_format, "MM/DD/YY");
  EXPECT_STREQ(lib_settings.null_text, "xyz");
  EXPECT_EQ(read_stored_option(db), -1);
}

TEST_F(OpenDbTest, SettingsSectionLongerThan120IsReadTo120) {
  build(std::string(kShop) + "set null_text ABCD\nset stored_option 1\n", "LONG");
  poke16(file("LONG", 1), kSectionLengths + 4, 200);
  DbHandle* db = open("LONG");
  ASSERT_NE(db, nullptr) << status();
  EXPECT_STREQ(lib_settings.null_text, "ABCD");
  EXPECT_EQ(read_stored_option(db), 1);
}

TEST_F(OpenDbTest, ShortSettingsSectionKeepsDefaultsForTheRest) {
  build(std::string(kShop) + "set case_sensitive on\nset null_text ABCD\n", "SHORT");
  poke16(file("SHORT", 1), kSectionLengths + 4, 8);  // only the four option words
  DbHandle* db = open("SHORT");
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(lib_settings.option_flags[0], 1);
  EXPECT_STREQ(lib_settings.null_text, "-0-");  // the default, losing its blank like any text
  EXPECT_EQ(read_stored_option(db), -1);
}

TEST_F(OpenDbTest, StoredOptionIsReadFromTheFileEachTime) {
  build(std::string(kShop) + "set stored_option 1\n", "OPT");
  DbHandle* db = open("OPT");
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(read_stored_option(db), 1);
  poke16(file("OPT", 1), section_offset("OPT", 2) - 1 + 102, 0);
  EXPECT_EQ(read_stored_option(db), 0);
  EXPECT_EQ(read_stored_option(nullptr), -1);
}

TEST_F(OpenDbTest, ExtensionArraysLoadOnlyWhenTheyDivideIntoElementsOfTwoOrMore) {
  build(std::string(kShop) + "extension tables 4\nextension columns 2\n", "EXT");
  DbHandle* db = open("EXT");
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(db->table_ext_size, 4);
  EXPECT_EQ(db->column_ext_size, 2);
  EXPECT_NE(db->table_ext, nullptr);
  EXPECT_NE(db->column_ext, nullptr);

  struct Case { const char* what; int section; int length; };
  const Case ignored[] = {{"tables: 7 bytes for 2 tables", 4, 7},
                          {"tables: element size 1", 4, 2},
                          {"columns: 12 bytes for 5 columns", 5, 12},
                          {"columns: element size 1", 5, 5}};
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.what);
    build(std::string(kShop) + "extension tables 4\nextension columns 2\n", "ODD");
    poke16(file("ODD", 1), kSectionLengths + 2 * c.section, c.length);
    DbHandle* odd = open("ODD");
    ASSERT_NE(odd, nullptr) << status();
    EXPECT_EQ(c.section == 4 ? odd->table_ext_size : odd->column_ext_size, 0);
    EXPECT_EQ(c.section == 4 ? odd->table_ext : odd->column_ext, nullptr);
    EXPECT_EQ(c.section == 4 ? odd->column_ext_size : odd->table_ext_size,
              c.section == 4 ? 2 : 4);
  }
}

TEST_F(OpenDbTest, Kind2DatePictureIsRebuiltFromTheBlock) {
  struct Case { const char* picture; const char* rebuilt; int day, month, year; };
  const Case cases[] = {{"MM/DD/YY", "MM/DD/YY", 2, 1, 3},
                        {"DD/MMM/YYYY", "DD/MMM/YYYY", 1, 2, 3},
                        {"YYYY/MM/DD", "YYYY/MM/DD", 3, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    build(std::string("database DATES kind 2\nset date_format ") + c.picture +
              "\ntable T\n column A integer\nend\n",
          "DATES");
    DbHandle* db = open("DATES", 2);
    ASSERT_NE(db, nullptr) << status();
    EXPECT_STREQ(lib_settings.date_format, c.rebuilt);
    EXPECT_STREQ(db->settings.date_format, c.rebuilt);
    EXPECT_EQ(lib_settings.day_pos, c.day);
    EXPECT_EQ(lib_settings.month_pos, c.month);
    EXPECT_EQ(lib_settings.year_pos, c.year);
  }
}

TEST_F(OpenDbTest, Kind2UnknownCharacterColumnLeavesItsFieldOut) {
  build(kind2(kShop), "ODD");
  poke16(file("ODD", 1, 2), 18, 5);  // the year's column is neither 1, 4 nor 7
  DbHandle* db = open("ODD", 2);
  ASSERT_NE(db, nullptr) << status();
  EXPECT_EQ(lib_settings.year_pos, 0);
  EXPECT_STREQ(lib_settings.date_format, "MM/DD/");
}

}  // namespace
