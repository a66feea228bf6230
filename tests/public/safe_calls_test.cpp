// tests/public/safe_calls_test.cpp: the public calls answer what they cannot work on with a status
// instead of touching it: closed and foreign cursors and database handles, a destination too small
// for a row, a database closed or still in use, and the version the library reports.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

class SafeCallsTest : public DbDirTest {
 protected:
  // Two tables: T with fixed rows of 12 bytes, N whose rows carry a NOTE behind 8 fixed bytes.
  DbHandle* open_sample() {
    std::string error;
    EXPECT_TRUE(vqbuild_from_text(R"(
table T
  column A integer
  column B text 8
  row 1 | one
  row 2 | two
end
table N
  column A integer
  column R note
  row 1 | "a note of some forty characters, or so.."
end
view V
  column A from T
  where WHERE A GT 1
end
)", base("S"), &error)) << error;
    return Vqopendb(base("S").c_str(), kDbKindVqf);
  }
};

// Every cursor call answers a closed cursor, and a pointer that was never a cursor, with 12; a
// closed cursor is never read (AddressSanitizer would see it), even one used just before its close
// while another cursor stays open.
TEST_F(SafeCallsTest, ClosedAndForeignCursorsGetStatus12) {
  DbHandle* db = open_sample();
  ASSERT_NE(db, nullptr);
  TableCursor* other = Vqopentable(db, "T");
  TableCursor* closed = Vqopentable(db, "T");
  ASSERT_NE(closed, nullptr);
  ASSERT_NE(other, nullptr);
  Vqnextrow(other);
  Vqnextrow(closed);
  ASSERT_EQ(Vqclosetable(closed), 1);
  TableCursor foreign;
  std::memset(&foreign, 0, sizeof foreign);
  char row[DBLIB_MAX_ROW_BYTES];
  for (TableCursor* cursor : {closed, &foreign, static_cast<TableCursor*>(nullptr)}) {
    SCOPED_TRACE(cursor == closed ? "closed" : cursor == nullptr ? "null" : "foreign");
    EXPECT_EQ(Vqwhere(cursor, "WHERE A EQ 1"), 0);
    EXPECT_EQ(status(), kStatusInvalidTable);
    EXPECT_EQ(Vqnextrow(cursor), nullptr);
    EXPECT_EQ(status(), kStatusInvalidTable);
    EXPECT_EQ(Vqfetch(cursor, row), 0);
    EXPECT_EQ(status(), kStatusInvalidTable);
    EXPECT_EQ(Vqfetchn(cursor, row, sizeof row), -1);
    EXPECT_EQ(status(), kStatusInvalidTable);
    EXPECT_EQ(Vqclosetable(cursor), 0);
    EXPECT_EQ(status(), kStatusInvalidTable);
  }
  EXPECT_EQ(Vqclosetable(other), 1);
  EXPECT_EQ(Vqclosedb(db), 1);
}

// Vqfetchn() never writes past the size given: a row longer than it is not copied at all; a
// destination of the row's length, or of DBLIB_MAX_ROW_BYTES, takes the row.
TEST_F(SafeCallsTest, FetchWithASizeNeverWritesPastIt) {
  DbHandle* db = open_sample();
  ASSERT_NE(db, nullptr);
  TableCursor* cursor = Vqopentable(db, "N");
  ASSERT_NE(cursor, nullptr);
  // Sized from the column layout (8 bytes of fixed values), with guard bytes behind.
  std::vector<uint8_t> destination(8 + 16, 0xA5);
  EXPECT_EQ(Vqfetchn(cursor, destination.data(), 8), -1);
  EXPECT_EQ(status(), kStatusParameterRange);
  for (uint8_t b : destination) ASSERT_EQ(b, 0xA5);
  ASSERT_EQ(Vqclosetable(cursor), 1);

  cursor = Vqopentable(db, "N");
  std::vector<uint8_t> whole(DBLIB_MAX_ROW_BYTES, 0);
  const int16_t length = Vqfetchn(cursor, whole.data(), static_cast<int32_t>(whole.size()));
  EXPECT_EQ(length, 8 + 40);
  EXPECT_EQ(status(), kStatusOk);
  EXPECT_EQ(Vqfetchn(cursor, whole.data(), static_cast<int32_t>(whole.size())), -1);
  EXPECT_EQ(status(), kStatusEndOfData);
  EXPECT_EQ(Vqfetchn(cursor, nullptr, 10), -1);
  EXPECT_EQ(status(), kStatusParameterRange);
  ASSERT_EQ(Vqclosetable(cursor), 1);

  cursor = Vqopentable(db, "T");
  std::vector<uint8_t> exact(12);
  EXPECT_EQ(Vqfetchn(cursor, exact.data(), 12), 12);
  EXPECT_EQ(std::memcmp(exact.data() + 4, "one     ", 8), 0);
  ASSERT_EQ(Vqclosetable(cursor), 1);
  EXPECT_EQ(Vqclosedb(db), 1);
}

// Vqclosedb() refuses while a cursor is open (and frees nothing), closes the files otherwise, so
// the same database opens again in the same process; a closed handle is no longer answered.
TEST_F(SafeCallsTest, CloseDatabaseOnlyWithoutOpenCursors) {
  DbHandle* db = open_sample();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(Vqopendb(base("S").c_str(), kDbKindVqf), nullptr);  // its files are held
  EXPECT_EQ(status(), kStatusModeConflict);

  TableCursor* cursor = Vqopentable(db, "T");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(Vqclosedb(db), 0);
  EXPECT_EQ(status(), kStatusTablesOpen);
  EXPECT_NE(Vqnextrow(cursor), nullptr);  // the cursor and its database are still there
  ASSERT_EQ(Vqclosetable(cursor), 1);
  EXPECT_EQ(Vqclosedb(db), 1);
  EXPECT_EQ(status(), kStatusOk);

  // A closed (or never opened) handle: status 3, nothing read.
  EXPECT_EQ(Vqclosedb(db), 0);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
  EXPECT_EQ(Vqtablelist(db, nullptr), nullptr);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
  EXPECT_EQ(Vqcolumnlist(db, "T", nullptr), nullptr);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
  EXPECT_EQ(Vqopentable(db, "T"), nullptr);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
  EXPECT_EQ(Vqopentableat(db, 0), nullptr);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
  EXPECT_EQ(Vqcolumnlistat(db, 0), nullptr);
  EXPECT_EQ(status(), kStatusInvalidDbPointer);
  EXPECT_EQ(read_stored_option(db), -1);

  DbHandle* again = Vqopendb(base("S").c_str(), kDbKindVqf);
  ASSERT_NE(again, nullptr);
  TableCursor* view = Vqopentable(again, "V");  // a view's entry holds no rows
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Vqnextrow(view), nullptr);
  EXPECT_EQ(status(), kStatusEndOfData);
  ASSERT_EQ(Vqclosetable(view), 1);
  EXPECT_EQ(Vqclosedb(again), 1);
}

// Every call that takes a database answers one that is closed, and pointers it never handed out,
// with status 3 and without reading or writing them (AddressSanitizer sees a freed handle
// touched): Vquser() then changes neither the current user nor any open database's user.
TEST_F(SafeCallsTest, ClosedAndForeignHandlesGetStatus3) {
  DbHandle* closed = open_sample();
  ASSERT_NE(closed, nullptr);
  ColumnListEntry* columns = static_cast<ColumnListEntry*>(Vqcolumnlist(closed, "T", nullptr));
  ASSERT_NE(columns, nullptr);
  ASSERT_EQ(Vqclosedb(closed), 1);
  DbHandle* open = Vqopendb(base("S").c_str(), kDbKindVqf);  // may take the freed block's place
  ASSERT_NE(open, nullptr);
  Vquser(open, "KEEPER");
  ASSERT_EQ(status(), kStatusOk);
  EXPECT_EQ(std::memcmp(open->user_name, "KEEPER  ", 8), 0);

  DbHandle foreign;
  std::memset(&foreign, 0xA5, sizeof foreign);
  DbHandle* wild = reinterpret_cast<DbHandle*>(static_cast<uintptr_t>(0x10));
  const char row[16] = {};
  char text[32];
  int32_t a = 0, b = 0, c = 0;
  for (DbHandle* db : {closed, &foreign, wild}) {
    SCOPED_TRACE(db == closed ? "closed" : db == wild ? "wild" : "foreign");
    Vquser(db, "INTRUDER");
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqclosedb(db), 0);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqtablelist(db, nullptr), nullptr);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqcolumnlist(db, nullptr, nullptr), nullptr);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqopentable(db, "T"), nullptr);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqopentableat(db, 0), nullptr);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqcolumnlistat(db, 0), nullptr);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(read_stored_option(db), -1);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqdate(db, row, sizeof row, &columns[0], &a, &b, &c), 0);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqtime(db, row, sizeof row, &columns[0], &a, &b, &c), 0);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
    EXPECT_EQ(Vqtext(db, row, sizeof row, &columns[0], text, sizeof text), -1);
    EXPECT_EQ(status(), kStatusInvalidDbPointer);
  }
  EXPECT_EQ(std::memcmp(Vqsettings()->user_name, "KEEPER  ", 8), 0);
  EXPECT_EQ(std::memcmp(open->user_name, "KEEPER  ", 8), 0);
  // The same calls on the open handle work.
  Vquser(open, "SAM");
  EXPECT_EQ(status(), kStatusOk);
  EXPECT_EQ(std::memcmp(open->user_name, "SAM     ", 8), 0);
  EXPECT_EQ(std::memcmp(Vqsettings()->user_name, "SAM     ", 8), 0);
  EXPECT_EQ(read_stored_option(open), 0);
  EXPECT_EQ(status(), kStatusOk);
  Vqfree(columns);
  EXPECT_EQ(Vqclosedb(open), 1);
}

TEST(Version, CallAndMacrosAgree) {
  const std::string numbers = std::to_string(DBLIB_VERSION_MAJOR) + "." +
                              std::to_string(DBLIB_VERSION_MINOR) + "." +
                              std::to_string(DBLIB_VERSION_PATCH);
  EXPECT_EQ(numbers, DBLIB_VERSION);
  EXPECT_STREQ(Vqversion(), DBLIB_VERSION);
}

}  // namespace
