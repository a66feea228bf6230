// tests/public/before_start_test.cpp: before Vqstart() every call that needs the library's state
// sets status 2 and does nothing; Vqstatus(), Vqstatustext(), Vqsetstatus(), Vqversion() and
// Vqtypename() work. This program must not call Vqstart() before its checks, so it has its own executable and
// no fixture.
#include <gtest/gtest.h>

#include <cstring>

#include "dblib/dblib.h"

namespace {

int16_t status() {
  int16_t code = 0;
  Vqstatus(&code);
  return code;
}

TEST(BeforeStart, CallsSetStatus2AndDoNothing) {
  EXPECT_EQ(status(), kStatusOk);
  EXPECT_STREQ(Vqversion(), DBLIB_VERSION);
  EXPECT_STREQ(Vqtypename(kTypeDate), "DATE");
  EXPECT_STREQ(Vqstatustext(kStatusNotStarted), "Vqstart() not called");

  EXPECT_EQ(Vqopendb("/nonexistent/X", kDbKindVqf), nullptr);
  EXPECT_EQ(status(), kStatusNotStarted);
  // A status put back: the code held comes back, the code given is held.
  EXPECT_EQ(Vqsetstatus(kStatusNoAccess), kStatusNotStarted);
  EXPECT_EQ(status(), kStatusNoAccess);
  EXPECT_EQ(Vqsetstatus(kStatusNotStarted), kStatusNoAccess);
  EXPECT_EQ(Vqsettings(), nullptr);
  EXPECT_EQ(status(), kStatusNotStarted);
  int block = 0;
  Vqfree(&block);  // would be a bad free if it did anything
  EXPECT_EQ(status(), kStatusNotStarted);
  Vquser(nullptr, "X");
  EXPECT_EQ(status(), kStatusNotStarted);
  EXPECT_EQ(Vqnextrow(nullptr), nullptr);
  EXPECT_EQ(status(), kStatusNotStarted);
  EXPECT_EQ(Vqopentableat(nullptr, 0), nullptr);
  EXPECT_EQ(status(), kStatusNotStarted);
  EXPECT_EQ(Vqcolumnlistat(nullptr, 0), nullptr);
  EXPECT_EQ(status(), kStatusNotStarted);
  EXPECT_EQ(Vqwhere(nullptr, "WHERE A EQ 1"), 0);
  EXPECT_EQ(status(), kStatusNotStarted);
  ColumnListEntry column;
  std::memset(&column, 0, sizeof column);
  column.type = kTypeInteger;
  const uint8_t row[4] = {1, 0, 0, 0};
  int32_t value = 7;
  EXPECT_EQ(Vqinteger(row, 4, &column, &value), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(status(), kStatusNotStarted);

  EXPECT_EQ(Vqstart(), 1);
  EXPECT_EQ(status(), kStatusOk);
  EXPECT_NE(Vqsettings(), nullptr);
  EXPECT_EQ(Vqinteger(row, 4, &column, &value), 1);
  EXPECT_EQ(value, 1);
}

}  // namespace
