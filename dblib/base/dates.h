// dblib/base/dates.h: date text into a day number (kind 1) or a packed date (kind 2).
// The fields are placed by month_pos, day_pos and year_pos of the settings (year_pos is 10 more
// for a four-digit year); the month may be given by name, of which the first three letters
// count. The forms without a settings argument read the current settings.
// A format header: date text becomes the stored DATE forms here, once, and the database builder
// (tools/vqbuild), which writes database files, includes it so that it stores a date exactly as
// the reader reads it (the include rules allow the builder the format headers).
#ifndef VESPRA_DBLIB_BASE_DATES_H
#define VESPRA_DBLIB_BASE_DATES_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Kind 1: the day number into *out. 0 or an error number (see dates.cpp).
int parse_date(const LibSettings& settings, const char* text, int length, int32_t* out);
int parse_date(const char* text, int length, int32_t* out);
// Kind 2: 4 packed bytes into out. 1 on success, 0 on failure.
int parse_packed_date(const LibSettings& settings, const char* text, int length, uint8_t* out);
int parse_packed_date(const char* text, int length, uint8_t* out);

// The month (1-12) whose name starts with the three letters (case-blind); 0 when none does.
int month_from_letters(const char* letters);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_DATES_H
