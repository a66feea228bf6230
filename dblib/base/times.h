// dblib/base/times.h: time text into seconds since midnight (kind 1) or a packed time (kind 2).
// Kind 1 reads the fields placed by hour_pos, minute_pos and second_pos of the settings (the
// form without a settings argument reads the current settings); kind 2 reads "H:M" or "H:M:S".
#ifndef VESPRA_DBLIB_BASE_TIMES_H
#define VESPRA_DBLIB_BASE_TIMES_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Kind 1: seconds since midnight into *out. 0 or an error number (see times.cpp).
int parse_time(const LibSettings& settings, const char* text, int length, int32_t* out);
int parse_time(const char* text, int length, int32_t* out);
// Kind 2: 4 packed bytes into out. 0 or an error number.
int parse_packed_time(const char* text, int length, uint8_t* out);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_TIMES_H
