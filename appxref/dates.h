// appxref/dates.h: the date texts of the analyser's headings.
// The file date text is " MM/DD/YY  HH:MMxx" (18 characters) on the 12-hour clock: hours 13 to 23
// lose 12 and read "pm", 12 reads "pm", 0 to 11 read "am" with 0 shown as 00. The run date is
// "MM/DD/YY". Two-digit years are the year modulo 100.
#ifndef VESPRA_APPXREF_DATES_H
#define VESPRA_APPXREF_DATES_H

#include <string>

#include "platform/platform.h"

// Turns a 24-hour time into the 12-hour clock: *hour is changed, the suffix returned.
const char* am_pm(int* hour);
std::string file_date_text(const PlatTime& time);
std::string run_date_text(const PlatTime& today);

#endif  // VESPRA_APPXREF_DATES_H
