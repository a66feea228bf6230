// tests/base/settings_test.cpp: Vqstart()'s defaults, the database settings defaults, Vquser()
// and the system variables.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "dblib/base/frame.h"
#include "dblib/base/values.h"

using namespace dblib;

namespace {

// The date format, a flag and the status word are dirtied first, so the checks below prove that
// Vqstart() writes them and does not merely find values left from program start.
TEST(Vqstart, FillsTheDefaultsAndResetsTheStatus) {
  lib_settings.option_flags[0] = 1;
  // The count of 9 takes in the terminator, so the changed format is a whole string.
  std::memcpy(lib_settings.date_format, "YY-MM-DD", 9);
  set_status(kStatusTableNotFound);
  EXPECT_EQ(Vqstart(), 1);
  EXPECT_EQ(lib_status, 0);
  const LibSettings& s = *Vqsettings();
  EXPECT_EQ(&s, &lib_settings);
  // The name is a fixed field of eight characters filled with blanks, so it is compared as bytes
  // and no terminator is relied on.
  EXPECT_EQ(std::memcmp(s.user_name, "NONE    ", 8), 0);
  EXPECT_EQ(s.option_flags[0], 0);
  EXPECT_EQ(s.compare_tolerance, 0.0);
  const int16_t kSpecials[6] = {' ', ',', '$', ';', '"', '+'};
  EXPECT_EQ(std::memcmp(s.special_chars, kSpecials, sizeof kSpecials), 0);
  EXPECT_STREQ(s.null_text, "-0- ");
  EXPECT_STREQ(s.date_format, "MM/DD/YY");
  EXPECT_EQ(s.day_pos, 2);
  EXPECT_EQ(s.month_pos, 1);
  EXPECT_EQ(s.year_pos, 3);
  EXPECT_STREQ(s.time_format, "HH:MM:SS");
  // The three positions are packed into one number: hour 1, minute 2 and second 3 give 100 + 20 +
  // 3 = 123.
  EXPECT_EQ(s.hour_pos * 100 + s.minute_pos * 10 + s.second_pos, 123);
  EXPECT_STREQ(s.currency_symbol, "$   ");
  const int16_t kCurrencyWords[4] = {2, 1, 0, 2};
  EXPECT_EQ(std::memcmp(s.currency_words, kCurrencyWords, sizeof kCurrencyWords), 0);
  EXPECT_EQ(s.decimal_char, '.');
  EXPECT_EQ(s.thousands_char, ',');
  EXPECT_EQ(s.multi_user, 0);
  EXPECT_EQ(s.lock_retries, 5);
  EXPECT_EQ(s.rule_checking, 0);
}

TEST(DefaultDbSettings, MatchTheLibraryDefaults) {
  DbSettings db;
  // With every byte set to 0x5A, a field that default_db_settings() fails to write cannot pass for
  // a default; a forgotten reserved byte would read 0x5A instead of 0.
  std::memset(&db, 0x5A, sizeof db);
  default_db_settings(&db);
  EXPECT_EQ(db.option_flags[0] | db.option_flags[1] | db.option_flags[2] | db.option_flags[3], 0);
  EXPECT_EQ(db.compare_tolerance, 0.0);
  EXPECT_EQ(db.special_chars[0], ' ');
  EXPECT_EQ(db.special_chars[4], '"');
  EXPECT_STREQ(db.null_text, "-0- ");
  // The formats are compared with factory_defaults and not with lib_settings, which other tests
  // change.
  EXPECT_STREQ(db.date_format, factory_defaults.date_format);
  EXPECT_STREQ(db.time_format, factory_defaults.time_format);
  EXPECT_EQ(db.month_pos, 1);
  EXPECT_EQ(db.day_pos, 2);
  EXPECT_EQ(db.year_pos, 3);
  EXPECT_STREQ(db.currency_symbol, "$   ");
  EXPECT_EQ(db.currency_words[3], 2);
  EXPECT_EQ(db.stored_option, 0);
  for (uint8_t b : db.reserved) EXPECT_EQ(b, 0);
}

TEST(Vquser, CutsAndPadsTheName) {
  Vqstart();
  struct Case { const char* given; const char* stored; };
  const Case kCases[] = {{"ABCDEFGHIJ", "ABCDEFGH"}, {"SAM", "SAM     "}, {"", "        "},
                         {"EIGHTCHR", "EIGHTCHR"},   {nullptr, "        "}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.given != nullptr ? c.given : "null");
    set_status(kStatusTableNotFound);
    Vquser(nullptr, c.given);
    EXPECT_EQ(std::memcmp(lib_settings.user_name, c.stored, 8), 0);
    EXPECT_EQ(lib_status, kStatusOk);
  }
}

TEST(SystemVariables, ListOrderAndLookUpUnderTheCaseRule) {
  Vqstart();
  Vqstart();  // a second start-up begins the list afresh
  const char* kOrder[] = {"#PI", "#DATE", "#TIME"};
  SysVar* var = sysvar_list;
  for (const char* name : kOrder) {
    ASSERT_NE(var, nullptr);
    EXPECT_STREQ(var->name, name);
    var = var->next;
  }
  // Three steps must use up the list. Had the second Vqstart() added to the old list, a fourth
  // entry would show here.
  EXPECT_EQ(var, nullptr);

  // With flag 0 clear the lookup is case-blind, and it returns the list's own node, here the head.
  EXPECT_EQ(find_sysvar("#pi"), sysvar_list);
  EXPECT_EQ(find_sysvar("#PIE"), nullptr);
  lib_settings.option_flags[0] = 1;
  EXPECT_EQ(find_sysvar("#pi"), nullptr);
  EXPECT_EQ(find_sysvar("#PI"), sysvar_list);
  // lib_settings is shared by the whole test program, so the flag is put back for the tests that
  // follow.
  lib_settings.option_flags[0] = 0;
}

TEST(SystemVariables, ValuesAndClockRefresh) {
  Vqstart();
  const void* value = nullptr;
  int length = 0;
  EXPECT_EQ(sysvar_value(find_sysvar("#PI"), &value, &length), kTypeDouble);
  double pi;
  std::memcpy(&pi, value, sizeof pi);
  EXPECT_DOUBLE_EQ(pi, 3.14159265358979);
  EXPECT_EQ(length, display_width(kTypeDouble, 0));

  SysVar* time_var = find_sysvar("#time");
  time_var->value.i32 = -5;  // stale: replaced by the clock when asked for
  // The clock is read before and after the call, so the value must lie between the two readings
  // and no exact second is assumed.
  int32_t before = clock_time();
  EXPECT_EQ(sysvar_value(time_var, &value, &length), kTypeTime);
  int32_t seconds;
  std::memcpy(&seconds, value, sizeof seconds);
  int32_t after = clock_time();
  EXPECT_TRUE((seconds >= before && seconds <= after) || after < before);  // midnight may pass
  EXPECT_EQ(length, display_width(kTypeTime, 0));

  SysVar* date_var = find_sysvar("#DATE");
  date_var->value.i32 = 0;
  EXPECT_EQ(sysvar_value(date_var, &value, &length), kTypeDate);
  int32_t day;
  std::memcpy(&day, value, sizeof day);
  // The date may change between the call and these later clock readings, so a value one day behind
  // the clock is accepted.
  EXPECT_GE(day, clock_date() - 1);
  EXPECT_LE(day, clock_date());
}

}  // namespace
