// platform/clock.cpp: the system clock, local time and waiting.
// plat_now() and file times are local time with the weekday; plat_millis() is monotonic, so a
// change of the system clock never makes a wait run backwards or forever.
#include <time.h>

#include <cerrno>

#include "platform/plat_internal.h"
#include "platform/platform.h"

void plat_local_time(int64_t seconds, long nanoseconds, PlatTime* out) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tm = {};
  if (localtime_r(&t, &tm) == nullptr) {
    t = 0;
    localtime_r(&t, &tm);
    nanoseconds = 0;
  }
  out->year = tm.tm_year + 1900;
  out->month = tm.tm_mon + 1;
  out->day = tm.tm_mday;
  out->hour = tm.tm_hour;
  out->minute = tm.tm_min;
  out->second = tm.tm_sec;
  out->millisecond = static_cast<int>(nanoseconds / 1000000);
  out->weekday = tm.tm_wday;
}

void plat_now(PlatTime* out) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  plat_local_time(ts.tv_sec, ts.tv_nsec, out);
}

int64_t plat_millis() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void plat_sleep_ms(int ms) {
  if (ms <= 0) return;
  struct timespec left = {ms / 1000, static_cast<long>(ms % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}
