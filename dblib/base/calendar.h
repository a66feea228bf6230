// dblib/base/calendar.h: day numbers, seconds since midnight and the clock.
// Day 1 is 1 January -3999 in the proleptic Gregorian calendar (years are signed, with a year 0).
// Guarantees: day_to_date(date_to_day(d)) == d for every valid date; day_to_date() gives a
// defined date for every int32_t, without overflow; the clock is read through the platform layer.
// A format header: the day numbers and seconds that stored DATE and TIME values hold are defined
// here once, and the database builder (tools/vqbuild), which writes database files, includes it
// so that it writes exactly what the reader reads (the include rules allow the builder the format
// headers).
#ifndef VESPRA_DBLIB_BASE_CALENDAR_H
#define VESPRA_DBLIB_BASE_CALENDAR_H

#include <cstdint>

namespace dblib {

bool is_leap_year(int year);
// Days in the month (February 29 in a leap year); 0 for a month outside 1-12.
int days_in_month(int year, int month);
// Day number of a date; 0 for an invalid month or day, or a year outside -3999..9999.
int32_t date_to_day(int year, int month, int day);
// The inverse of date_to_day(). Numbers outside the valid range continue the same calendar
// (years before -3999 or after 9999), so every int32_t gives a defined date.
void day_to_date(int32_t day_number, int* year, int* month, int* day);
void seconds_to_time(int32_t seconds, int* hours, int* minutes, int* secs);
int32_t clock_time();   // seconds since midnight, local time
int32_t clock_date();   // today's day number

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_CALENDAR_H
