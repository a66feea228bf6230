// tests/base/dates_test.cpp: date and time text, as day numbers and seconds (kind 1) and in
// packed form (kind 2), under the default pictures and a few others.
#include <cstring>

#include <gtest/gtest.h>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "dblib/base/values.h"

using namespace dblib;

namespace {

// The settings are global and some tests change them. DateUsesOnlyGivenLength expects
// month/day/year again right after a test that left another order, so the start call has to run
// before every test.
class DateTimeText : public testing::Test {
 protected:
  void SetUp() override { Vqstart(); }
  // A position is the place of the field in the text, and 0 means the picture lacks it. Ten added
  // to the year's place marks a full year: 13 is the third field, taken as written.
  static void set_date_positions(int month, int day, int year) {
    lib_settings.month_pos = static_cast<int16_t>(month);
    lib_settings.day_pos = static_cast<int16_t>(day);
    lib_settings.year_pos = static_cast<int16_t>(year);
  }
};

int date_result(const char* text, int32_t* day) {
  return parse_date(text, static_cast<int>(std::strlen(text)), day);
}

struct DateCase {
  const char* text;
  int result;
  int y, m, d;  // checked when result is 0
};

// A failure code tells which check stopped the text, for example 7 for the year, 8 for the month
// and 9 for the day. A short year gets 1900 added unless BC follows, in which case it is negated:
// 88 becomes 1988, 88BC becomes -88.
TEST_F(DateTimeText, DefaultPicture) {
  const DateCase kCases[] = {
      {"1/2/88", 0, 1988, 1, 2},      {"12/31/1899", 0, 1899, 12, 31},
      {"2/29/1988", 0, 1988, 2, 29},  {"2/29/2000", 0, 2000, 2, 29},
      {"FEB 3 88", 0, 1988, 2, 3},    {"feb3 88", 0, 1988, 2, 3},
      {"February 3, 1988", 0, 1988, 2, 3},
      {"3/4/88BC", 0, -88, 3, 4},     {"3/4/88bc", 0, -88, 3, 4},
      {"3/4/88AD", 0, 1988, 3, 4},    {"1.1.0", 0, 1900, 1, 1},
      {"1/1/-3999", 0, 3999, 1, 1},   // '-' only continues the separator run
      {"12/31/9999", 0, 9999, 12, 31},
      {"1/1/4000BC", 7, 0, 0, 0},
      {"1/1/10000", 7, 0, 0, 0},
      {"3/4/88 BC", 5, 0, 0, 0},      // the blank opens a fourth field
      {"1/2/3/4", 5, 0, 0, 0},
      {"/1/2/88", 6, 0, 0, 0},
      {"12:1:88", 4, 0, 0, 0},
      {"1/FEB/88", 3, 0, 0, 0},
      {"1FEB/88", 3, 0, 0, 0},        // letters after digits move to the day field
      {"FEB 3 88 1", 5, 0, 0, 0},
      {"13/1/88", 8, 0, 0, 0},        {"0/1/88", 8, 0, 0, 0},
      {"XYZ 1 88", 8, 0, 0, 0},       {"JA 1 88", 8, 0, 0, 0},
      {"2/29/1900", 9, 0, 0, 0},      {"4/31/88", 9, 0, 0, 0},
      {"1/0/88", 9, 0, 0, 0},
      {"99999999999999/1/88", 8, 0, 0, 0},  // a huge field does not overflow
  };
  for (const DateCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // No successful case gives day number -5, so finding it afterwards shows that a refused text
    // left the caller's value alone.
    int32_t day = -5;
    EXPECT_EQ(date_result(c.text, &day), c.result);
    if (c.result == 0) EXPECT_EQ(day, date_to_day(c.y, c.m, c.d));
    else EXPECT_EQ(day, -5);
  }
}

TEST_F(DateTimeText, DatePositionsFromSettings) {
  int32_t day = 0;
  set_date_positions(2, 1, 13);  // DD/MM/YYYY: no 1900 added to a short year
  EXPECT_EQ(date_result("3/4/88", &day), 0);
  EXPECT_EQ(day, date_to_day(88, 4, 3));
  set_date_positions(2, 3, 11);  // YYYY/MMM/DD
  EXPECT_EQ(date_result("1988 MAR 4", &day), 0);
  EXPECT_EQ(day, date_to_day(1988, 3, 4));
  EXPECT_EQ(date_result("1988MAR4", &day), 0);  // a digit after the name moves on
  EXPECT_EQ(day, date_to_day(1988, 3, 4));
  set_date_positions(1, 0, 2);   // MM/YY: the day is 1
  EXPECT_EQ(date_result("7/90", &day), 0);
  EXPECT_EQ(day, date_to_day(1990, 7, 1));
  set_date_positions(1, 2, 0);   // MM/DD: this year
  EXPECT_EQ(date_result("7/4", &day), 0);
  int y, m, d;
  // The expected year is read from the clock, since the parser fills in the current year when the
  // picture has none.
  day_to_date(clock_date(), &y, &m, &d);
  EXPECT_EQ(day, date_to_day(y, 7, 4));
}

TEST_F(DateTimeText, DateUsesOnlyGivenLength) {
  int32_t day = 0;
  // Six characters are exactly "1/2/88". Had the rest been read, the year would be -88 instead of
  // 1988.
  EXPECT_EQ(parse_date("1/2/88BC", 6, &day), 0);  // "BC" lies beyond the length
  EXPECT_EQ(day, date_to_day(1988, 1, 2));
}

struct TimeCase {
  const char* text;
  int result;
  int32_t seconds;
};

// PM adds twelve only to hours below 12: 10:30PM is 22 x 3600 + 30 x 60 = 81000, while 13:00PM
// stays at 46800. A blank before PM uses up a field, so it works after the minutes but gives 1
// after the seconds, where no field is left.
TEST_F(DateTimeText, TimeDefaultPicture) {
  const TimeCase kCases[] = {
      {"10:30PM", 0, 81000},   {"10:30pm", 0, 81000},  {"12:00AM", 0, 0},
      {"12:00PM", 0, 43200},   {"12:30am", 0, 1800},   {"11:59:59PM", 0, 86399},
      {"13:05", 0, 47100},     {" 8:05:09", 0, 29109}, {"8", 0, 28800},
      {"8.05.09", 0, 29109},   {"10:30 PM", 0, 81000}, // the blank before PM ends field 2
      {"24:00", 3, 0},         {"1:00:00PMx", 1, 0},         {"13:00PM", 0, 46800},      {"10:60", 4, 0},
      {"10:30:60", 5, 0},      {"1:2:3:4", 1, 0},      {"10:30:00 PM", 1, 0},
      {":30", 2, 0},           {"  8:00", 2, 0},       // only one leading blank is skipped
      {"99999999999:00", 3, 0},
  };
  for (const TimeCase& c : kCases) {
    SCOPED_TRACE(c.text);
    int32_t seconds = -5;
    EXPECT_EQ(parse_time(c.text, static_cast<int>(std::strlen(c.text)), &seconds), c.result);
    EXPECT_EQ(seconds, c.result == 0 ? c.seconds : -5);
  }
}

// With no hour in the picture the first field is minutes, so 5:07 is 5 x 60 + 7 = 307 seconds, and
// a third field is one too many.
TEST_F(DateTimeText, TimePositionsFromSettings) {
  int32_t seconds = 0;
  lib_settings.hour_pos = 0;  // MM:SS
  lib_settings.minute_pos = 1;
  lib_settings.second_pos = 2;
  EXPECT_EQ(parse_time("5:07", 4, &seconds), 0);
  EXPECT_EQ(seconds, 307);
  EXPECT_EQ(parse_time("5:07:01", 7, &seconds), 1);
}

// Here 1 means success and 0 failure, the reverse of parse_date.
struct PackedDateCase {
  const char* text;
  int result;
  int year_minus_1900, month, day;
};

// The packed form starts with the years since 1900, and 2155, stored as 255, is the last year
// accepted. The parser is stricter than parse_date: a month name has exactly three letters, all
// three fields are required, and a separator at the end is refused.
TEST_F(DateTimeText, PackedDates) {
  const PackedDateCase kCases[] = {
      {"1/2/88", 1, 88, 1, 2},      {"12/31/1999", 1, 99, 12, 31}, {"2/29/2000", 1, 100, 2, 29},
      {"1/1/2155", 1, 255, 1, 1},   {"FEB/3/88", 1, 88, 2, 3},     {"feb 3 88", 1, 88, 2, 3},
      {"1/1/0", 1, 0, 1, 1},        {"1-2--88", 1, 88, 1, 2},      // a run is one separator
      {"1/1/2156", 0, 0, 0, 0},     {"2/29/1900", 0, 0, 0, 0},     {"2/30/88", 0, 0, 0, 0},
      {"13/1/88", 0, 0, 0, 0},      {"1/2", 0, 0, 0, 0},           {"1/2/88/", 0, 0, 0, 0},
      {"1/2/3/4", 0, 0, 0, 0},      {"1:2:88", 0, 0, 0, 0},        {"FEBR/3/88", 0, 0, 0, 0},
      {"F3/3/88", 0, 0, 0, 0},      {"3F/3/88", 0, 0, 0, 0},       {"1/FEB/88", 0, 0, 0, 0},
      {"XYZ/3/88", 0, 0, 0, 0},
  };
  for (const PackedDateCase& c : kCases) {
    SCOPED_TRACE(c.text);
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(parse_packed_date(c.text, static_cast<int>(std::strlen(c.text)), out), c.result);
    if (c.result == 1) {
      // The year takes two bytes, low byte first; the shift binds tighter than the OR, so no
      // parentheses are needed.
      EXPECT_EQ(out[0] | out[1] << 8, c.year_minus_1900);
      EXPECT_EQ(out[2], c.month);
      EXPECT_EQ(out[3], c.day);
    } else {
      // The AND of the four bytes is still 0xAA when a refused text has written none of them.
      EXPECT_EQ(out[0] & out[1] & out[2] & out[3], 0xAA);
    }
  }
}

struct PackedTimeCase {
  const char* text;
  int result;
  int hours, minutes, seconds;
};

// The half of the day is a single A or P, so "PM" is refused with 11. 24:00:00 is taken as
// midnight and stored as hour 0, but 24:01 gives 8 and 25:00 gives 7. Texts of 3 to 8 characters
// are parsed, as "0:0" and "10:30:15" show; "12" and "123456789" give 1.
TEST_F(DateTimeText, PackedTimes) {
  const PackedTimeCase kCases[] = {
      {"10:30", 0, 10, 30, 0},    {"10:30:15", 0, 10, 30, 15}, {"10:30P", 0, 22, 30, 0},
      {"12:00a", 0, 0, 0, 0},     {"12:00P", 0, 12, 0, 0},     {"24:00:00", 0, 0, 0, 0},
      {" 1:05", 0, 1, 5, 0},      {"0:0", 0, 0, 0, 0},
      {"10:30PM", 11, 0, 0, 0},   {"1:5", 0, 1, 5, 0},         {"12", 1, 0, 0, 0},
      {"123456789", 1, 0, 0, 0},  {"", 1, 0, 0, 0},            {"10.30", 2, 0, 0, 0},
      {"10::30", 3, 0, 0, 0},     {"10:30:", 11, 0, 0, 0},      {":10", 4, 0, 0, 0},
      {"1030", 5, 0, 0, 0},       {"1:2:3:4", 5, 0, 0, 0},     {"13:00A", 6, 0, 0, 0},
      {"25:00", 7, 0, 0, 0},      {"24:01", 8, 0, 0, 0},       {"10:60", 9, 0, 0, 0},
      {"10:30:60", 10, 0, 0, 0},
  };
  for (const PackedTimeCase& c : kCases) {
    SCOPED_TRACE(c.text);
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(parse_packed_time(c.text, static_cast<int>(std::strlen(c.text)), out), c.result);
    // Success is 0 again, as in parse_time, and the hours fill two bytes where the packed date has
    // its year.
    if (c.result == 0) {
      EXPECT_EQ(out[0] | out[1] << 8, c.hours);
      EXPECT_EQ(out[2], c.minutes);
      EXPECT_EQ(out[3], c.seconds);
    } else {
      EXPECT_EQ(out[0] & out[1] & out[2] & out[3], 0xAA);
    }
  }
}

}  // namespace
