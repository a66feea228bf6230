// appxref/dates.cpp: the file date text and the run date text.
#include "appxref/dates.h"

#include <cstdio>

namespace {

// The remainder of a negative year is negative in C++, so 100 is added and a second modulo brings
// it into 0 to 99: -1 gives 99.
int two_digit_year(int year) { return ((year % 100) + 100) % 100; }

}  // namespace

const char* am_pm(int* hour) {
  if (*hour > 12 && *hour <= 23) {
    *hour -= 12;
    return "pm";
  }
  return *hour == 12 ? "pm" : "am";
}

std::string file_date_text(const PlatTime& time) {
  // am_pm changes the hour it is given, so it works on a copy.
  int hour = time.hour;
  const char* suffix = am_pm(&hour);
  char text[64];
  std::snprintf(text, sizeof text, " %2.2d/%2.2d/%2.2d  %2.2d:%2.2d%s", time.month, time.day,
                two_digit_year(time.year), hour, time.minute, suffix);
  return text;
}

std::string run_date_text(const PlatTime& today) {
  char text[32];
  std::snprintf(text, sizeof text, "%2.2d/%2.2d/%2.2d", today.month, today.day,
                two_digit_year(today.year));
  return text;
}
