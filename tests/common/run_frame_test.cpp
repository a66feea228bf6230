// tests/common/run_frame_test.cpp: the run frame every program shares: the message accessor
// over a loaded catalogue, the clock with a fixed time, the heading date texts on the 12-hour
// clock, and the two forms of the owner-password check.
#include "common/run_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RunFrame, MessagesOutsideTheCatalogueReadAsEmpty) {
  char first[] = "first";
  char* slots[3] = {first, nullptr, nullptr};
  const MessageCatalogue catalogue{slots, 3};
  EXPECT_STREQ(catalogue_message(catalogue, 0), "first");
  EXPECT_STREQ(catalogue_message(catalogue, 1), "");   // the file had no such line
  EXPECT_STREQ(catalogue_message(catalogue, 3), "");   // beyond the catalogue
  EXPECT_STREQ(catalogue_message(catalogue, -1), "");
  EXPECT_STREQ(catalogue_message(MessageCatalogue{nullptr, 0}, 0), "");
}

TEST(RunFrame, AFixedTimeIsTheRunsTime) {
  RunClock clock;
  clock.fixed = PlatTime{1994, 3, 9, 13, 5, 0, 0, 3};
  const PlatTime now = run_time(clock);
  EXPECT_EQ(run_date_text(now), "03/09/94");
  EXPECT_EQ(file_date_text(now), " 03/09/94  01:05pm");
  // Without a fixed time the system clock answers with a real date.
  const PlatTime system = run_time(RunClock{});
  EXPECT_GE(system.month, 1);
  EXPECT_LE(system.month, 12);
}

TEST(RunFrame, TwelveHourClockAndTwoDigitYears) {
  struct Case {
    int year, hour;
    const char* text;
  };
  const Case cases[] = {{1994, 0, " 02/07/94  00:05am"}, {1994, 11, " 02/07/94  11:05am"},
                        {1994, 12, " 02/07/94  12:05pm"}, {1994, 13, " 02/07/94  01:05pm"},
                        {2024, 23, " 02/07/24  11:05pm"}, {2000, 9, " 02/07/00  09:05am"},
                        {1899, 1, " 02/07/99  01:05am"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(file_date_text(PlatTime{c.year, 2, 7, c.hour, 5, 0, 0, 0}), c.text);
  }
  EXPECT_EQ(run_date_text(PlatTime{2031, 12, 1, 0, 0, 0, 0, 0}), "12/01/31");
}

TEST(RunFrame, OwnerPasswordForms) {
  struct Case {
    const char owner[9];  // 8 characters as stored, and a NUL for the literal
    const char* password;
    bool padded, trimmed;
  };
  const Case cases[] = {
      {"BOSS    ", "boss", true, true},       // letter case does not count
      {"BOSS    ", "BOSS", true, true},
      {"BOSS    ", "BOS", false, false},
      {"BOSS    ", "BOSSX", false, false},
      {"BOSS    ", "BOSS ", true, false},     // a blank after the name: padding, or a character
      {"BOSS\0\0\0\0", "BOSS", false, true},  // a NUL ends the stored name for the trimmed form
      {"BIG BOSS", "big boss", true, true},
      {"        ", "", true, true},           // no owner name, no password
      {"LONGNAME", "LONGNAMEX", true, true},  // only 8 characters of the argument are read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owner, 8) + "/" + c.password);
    char owner[8];
    for (int i = 0; i < 8; ++i) owner[i] = c.owner[i];
    EXPECT_EQ(owner_password_matches(owner, c.password, PasswordForm::kPaddedToEight), c.padded);
    EXPECT_EQ(owner_password_matches(owner, c.password, PasswordForm::kTrimmedName), c.trimmed);
  }
  const char owner[8] = {'b', 'o', 's', 's', ' ', ' ', ' ', ' '};
  EXPECT_EQ(trimmed_owner_name(owner), "BOSS");
}

}  // namespace
