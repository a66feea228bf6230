// tests/base/status_test.cpp: the status word, its message table and Vqstatus().
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dblib/base/frame.h"

using namespace dblib;

namespace {

TEST(StatusMessages, EveryCodeInTheTableGivesFiftyPaddedCharacters) {
  int found = 0;
  // The counter is an int because an int16_t could never exceed 32767, and the loop would not end.
  for (int code = -32768; code <= 32767; ++code) {
    // These two codes break the fifty-character rule: 0 has no message and -1 has an unpadded one.
    // SpecialAndUnknownCodes covers them.
    if (code == 0 || code == -1) continue;
    const char* message = status_message(static_cast<int16_t>(code));
    if (message == nullptr) continue;
    SCOPED_TRACE(code);
    ++found;
    // A message of another length ends the test here, since the checks below assume fifty
    // characters.
    ASSERT_EQ(std::strlen(message), 50u);
    EXPECT_NE(message[0], ' ');
    std::string text(message);
    // For a text of blanks only the search returns npos, a huge value that fails the comparison;
    // otherwise the index is at most 49.
    EXPECT_EQ(text.find_last_not_of(' ') < 50, true);
  }
  EXPECT_GT(found, 90);  // the table is there at all, not a handful of rows
}

TEST(StatusMessages, SpecialAndUnknownCodes) {
  EXPECT_EQ(status_message(0), nullptr);
  EXPECT_STREQ(status_message(-1), "End of data");  // 11 characters, not padded
  // A code without a row gives null, not a general text, so callers must be ready for null even
  // when the status is not 0.
  for (int16_t code : {7, 99, 106, 1000, -2, 32767}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(status_message(code), nullptr);
  }
}

// Wording is the system's own, odd spellings and all; the padding is exact.
TEST(StatusMessages, WordingIsKeptExactly) {
  struct Case { int16_t code; const char* text; };
  const Case kCases[] = {
      {600, "File specified is not a dbase III database"},
      {602, "No schema modifications allow for dbase files"},
      {1, "Database not found"},
      {84, "Rule violation"},
      {206, "invalid variable type"},
      {311, "Wildcards can only be used with = <> and CONTAINS"},
      {325, "Missing right side of compairison"},
      {505, "Database has too many tables--cannot create RULES"},
      {508, "Failed to get File 1 lock to extent the database"},
      {999, "Internal 'out-of-control' error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    std::string expected(c.text);
    // The expected text is padded here, so the table above stays readable: "Rule violation" has 14
    // characters and gains 36 blanks.
    expected.resize(50, ' ');
    // This must stop the test on null, because building a std::string from a null pointer in the
    // next check is undefined.
    ASSERT_NE(status_message(c.code), nullptr);
    EXPECT_EQ(std::string(status_message(c.code)), expected);
  }
}

// Every code that the library sets by name has a message to show.
TEST(StatusMessages, NamedCodesHaveMessages) {
  const int16_t kNamed[] = {
      kStatusDbNotFound, kStatusInvalidDbPointer, kStatusInvalidDbType, kStatusTableNotFound,
      kStatusNoAccess, kStatusInvalidTable, kStatusInvalidColumn, kStatusReadError,
      kStatusNoMemory, kStatusWriteError, kStatusTableExists, kStatusTooManyTables,
      kStatusTooManyColumns, kStatusColumnNotDefined, kStatusColumnExists,
      kStatusColumnTypeInvalid, kStatusColumnNotInTable, kStatusInvalidFormat,
      kStatusModeConflict, kStatusLockFailed, kStatusInternalLock, kStatusBusy,
      kStatusTooManyForRules, kStatusReadFile1, kStatusWriteFile1, kStatusNotInMultiUser,
      kStatusBadOpenMode, kStatusReadOnly};
  for (int16_t code : kNamed) {
    SCOPED_TRACE(code);
    EXPECT_NE(status_message(code), nullptr);
  }
}

// Vqstatustext() gives every code's message without its padding, needs no failed call first and
// leaves the status word alone.
TEST(Vqstatustext, EveryMessageWithoutItsPadding) {
  set_status(kStatusTableNotFound);
  int found = 0;
  for (int code = -32768; code <= 32767; ++code) {
    const char* padded = status_message(static_cast<int16_t>(code));
    const char* plain = Vqstatustext(static_cast<int16_t>(code));
    SCOPED_TRACE(code);
    if (padded == nullptr) {
      EXPECT_EQ(plain, nullptr);
      continue;
    }
    ASSERT_NE(plain, nullptr);
    ++found;
    std::string expected(padded);
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(std::string(plain), expected);
  }
  EXPECT_GT(found, 90);
  EXPECT_STREQ(Vqstatustext(kStatusDbNotFound), "Database not found");
  EXPECT_STREQ(Vqstatustext(kStatusEndOfData), "End of data");
  EXPECT_STREQ(Vqstatustext(kStatusReadOnly), "Database is open for reading only");
  EXPECT_EQ(Vqstatustext(0), nullptr);
  EXPECT_EQ(lib_status, kStatusTableNotFound);
}

TEST(Vqstatus, ReportsTheWordWithoutChangingIt) {
  Vqstart();
  // 123 is none of the codes used here, so reading 0 afterwards shows that Vqstatus() stored the
  // code even though it returned null.
  int16_t code = 123;
  EXPECT_EQ(Vqstatus(&code), nullptr);
  EXPECT_EQ(code, 0);

  set_status(kStatusEndOfData);
  EXPECT_STREQ(Vqstatus(&code), "End of data");
  EXPECT_EQ(code, -1);

  set_status(7);  // not in the table: no message, but the code is still reported
  EXPECT_EQ(Vqstatus(&code), nullptr);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(lib_status, 7);

  set_status(kStatusTableNotFound);
  // The sixteenth character compared is a blank, which shows that the padding follows "found"
  // directly.
  EXPECT_EQ(std::strncmp(Vqstatus(&code), "Table not found ", 16), 0);
  EXPECT_EQ(code, 5);
  // The code pointer may be null. Both calls return the same address, so the message is the
  // table's own text and not a copy.
  EXPECT_EQ(Vqstatus(nullptr), status_message(5));
}

TEST(Vqstatus, AnyAllocationClearsAnEarlierFailure) {
  set_status(kStatusTableNotFound);
  Vqfree(lib_alloc(16));
  EXPECT_EQ(lib_status, 0);

  set_status(kStatusTableNotFound);
  void* block = lib_alloc(8);
  // The status is set again because lib_alloc() has just cleared it; without this there would be
  // nothing for lib_realloc() to preserve.
  set_status(kStatusTableNotFound);
  block = lib_realloc(block, 64);  // resizing leaves the word alone
  EXPECT_EQ(lib_status, kStatusTableNotFound);
  // Only the pointer returned by lib_realloc() may be freed, since resizing can move the block.
  Vqfree(block);
}

}  // namespace
