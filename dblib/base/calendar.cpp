// dblib/base/calendar.cpp: day numbers, seconds since midnight and the clock.
// Day 1 is 1 January -3999 in the proleptic Gregorian calendar (years are signed, with a year
// 0). Counting years from -3999, the leap year is the last of each four-year group, and the last
// year of a century is common except in the last century of a 400-year group.
// Guarantees: day_to_date(date_to_day(d)) == d for every valid date; day_to_date() gives a
// defined date for every int32_t, without overflow; the clock is read through the platform layer.
#include "dblib/base/calendar.h"

#include <cstdint>

#include "platform/platform.h"

namespace dblib {

namespace {

constexpr int32_t kDaysPer400Years = 146097;
constexpr int32_t kDaysPer100Years = 36524;
constexpr int32_t kDaysPer4Years = 1461;
constexpr int kFirstYear = -3999;
constexpr int kLastYear = 9999;

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

bool is_leap_year(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int days_in_month(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : kMonthDays[month - 1];
}

int32_t date_to_day(int year, int month, int day) {
  if (year < kFirstYear || year > kLastYear) return 0;
  if (day < 1 || day > days_in_month(year, month)) return 0;
  int32_t y = year - kFirstYear;
  int32_t days = (y / 400) * kDaysPer400Years + ((y % 400) / 100) * kDaysPer100Years +
                 ((y % 100) / 4) * kDaysPer4Years + (y % 4) * 365;
  for (int m = 1; m < month; ++m) days += days_in_month(year, m);
  return days + day;
}

void day_to_date(int32_t day_number, int* year, int* month, int* day) {
  // Floor division keeps numbers below 1 on the same calendar instead of breaking the walk.
  int64_t k = static_cast<int64_t>(day_number) - 1;
  int64_t q400 = k / kDaysPer400Years;
  int64_t r = k % kDaysPer400Years;
  if (r < 0) {
    r += kDaysPer400Years;
    --q400;
  }
  int64_t q100 = r / kDaysPer100Years;
  if (q100 > 3) q100 = 3;
  r -= q100 * kDaysPer100Years;
  int64_t q4 = r / kDaysPer4Years;
  r %= kDaysPer4Years;
  int64_t q1 = r / 365;
  if (q1 > 3) q1 = 3;
  r -= q1 * 365;
  int y = static_cast<int>(400 * q400 + 100 * q100 + 4 * q4 + q1 + kFirstYear);
  int day_of_year = static_cast<int>(r) + 1;
  int m = 1;
  while (m < 12 && day_of_year > days_in_month(y, m)) day_of_year -= days_in_month(y, m++);
  if (year != nullptr) *year = y;
  if (month != nullptr) *month = m;
  if (day != nullptr) *day = day_of_year;
}

void seconds_to_time(int32_t seconds, int* hours, int* minutes, int* secs) {
  if (hours != nullptr) *hours = seconds / 3600;
  if (minutes != nullptr) *minutes = (seconds % 3600) / 60;
  if (secs != nullptr) *secs = seconds % 60;
}

int32_t clock_time() {
  PlatTime now{};
  plat_now(&now);
  return now.hour * 3600 + now.minute * 60 + now.second;
}

int32_t clock_date() {
  PlatTime now{};
  plat_now(&now);
  return date_to_day(now.year, now.month, now.day);
}

}  // namespace dblib
