// tests/base/calendar_test.cpp: day numbers against the standard civil calendar, the leap
// rule, seconds into a time of day and the clock.
#include <chrono>

#include <gtest/gtest.h>

#include "dblib/dblib.h"
#include "dblib/base/values.h"

using namespace dblib;

namespace {

namespace chr = std::chrono;

// Every day from 1 January -3999 to 31 December 9999 has the next number after the day
// before, and converts back to itself.
TEST(Calendar, AgreesWithCivilCalendarOverWholeRange) {
  chr::sys_days first = chr::year_month_day{chr::year{-3999}, chr::January, chr::day{1}};
  chr::sys_days last = chr::year_month_day{chr::year{9999}, chr::December, chr::day{31}};
  int32_t expected = 1;
  int failures = 0;
  for (chr::sys_days d = first; d <= last && failures < 5; d += chr::days{1}, ++expected) {
    chr::year_month_day ymd{d};
    int y = static_cast<int>(ymd.year()), m = static_cast<unsigned>(ymd.month()),
        dd = static_cast<unsigned>(ymd.day());
    int32_t n = date_to_day(y, m, dd);
    int by = 0, bm = 0, bd = 0;
    day_to_date(n, &by, &bm, &bd);
    if (n != expected || by != y || bm != m || bd != dd) {
      ++failures;
      ADD_FAILURE() << y << "-" << m << "-" << dd << " gave " << n << " (expected " << expected
                    << "), back " << by << "-" << bm << "-" << bd;
    }
    if (is_leap_year(y) != ymd.year().is_leap()) {
      ++failures;
      ADD_FAILURE() << "leap rule differs for " << y;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(Calendar, KnownDayNumbers) {
  EXPECT_EQ(date_to_day(-3999, 1, 1), 1);
  int y, m, d;
  day_to_date(1, &y, &m, &d);
  EXPECT_EQ((std::array{y, m, d}), (std::array{-3999, 1, 1}));
  day_to_date(365, &y, &m, &d);
  EXPECT_EQ((std::array{y, m, d}), (std::array{-3999, 12, 31}));
  // 30 and 31 December of leap years, including a 400-year one, are one apart.
  for (int year : {-3996, -4, 0, 1600, 1988, 2000}) {
    SCOPED_TRACE(year);
    EXPECT_EQ(date_to_day(year, 12, 31) - date_to_day(year, 12, 30), 1);
    EXPECT_EQ(date_to_day(year + 1, 1, 1) - date_to_day(year, 1, 1), 366);
  }
}

TEST(Calendar, InvalidDatesGiveZero) {
  struct Case { int y, m, d; };
  const Case kCases[] = {{1988, 0, 1},  {1988, 13, 1}, {1988, 1, 0},     {1988, 4, 31},
                         {1900, 2, 29}, {2001, 2, 29}, {-4000, 12, 31}, {10000, 1, 1},
                         {INT32_MAX, 1, 1}, {INT32_MIN, 1, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    EXPECT_EQ(date_to_day(c.y, c.m, c.d), 0);
  }
}

// Day numbers outside the valid range (a corrupt value, day 0) still give an ordinary date.
TEST(Calendar, DayToDateIsDefinedForAnyNumber) {
  for (int32_t n : {0, -1, -146097, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(n);
    int y = 0, m = 0, d = 0;
    day_to_date(n, &y, &m, &d);
    EXPECT_GE(m, 1);
    EXPECT_LE(m, 12);
    EXPECT_GE(d, 1);
    EXPECT_LE(d, days_in_month(y, m));
  }
  int y, m, d;
  day_to_date(0, &y, &m, &d);
  EXPECT_EQ((std::array{y, m, d}), (std::array{-4000, 12, 31}));
}

TEST(Calendar, SecondsToTime) {
  int h, m, s;
  seconds_to_time(81000, &h, &m, &s);
  EXPECT_EQ((std::array{h, m, s}), (std::array{22, 30, 0}));
  seconds_to_time(86399, &h, &m, &s);
  EXPECT_EQ((std::array{h, m, s}), (std::array{23, 59, 59}));
}

TEST(Calendar, ClockIsToday) {
  auto now = chr::system_clock::now();
  int32_t today = clock_date();
  int32_t seconds = clock_time();
  EXPECT_GE(seconds, 0);
  EXPECT_LT(seconds, 86400);
  // Local and universal dates differ by at most a day.
  chr::year_month_day utc{chr::floor<chr::days>(now)};
  int32_t utc_day = date_to_day(static_cast<int>(utc.year()), static_cast<unsigned>(utc.month()),
                                static_cast<unsigned>(utc.day()));
  EXPECT_LE(std::abs(today - utc_day), 1);
}

}  // namespace
