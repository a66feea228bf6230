// dblib/base/dollar.h: DOLLAR text into four base-10000 groups of hundredths.
#ifndef VESPRA_DBLIB_BASE_DOLLAR_H
#define VESPRA_DBLIB_BASE_DOLLAR_H

#include <cstdint>

namespace dblib {

// Four base-10000 groups, least significant first, into out[4]. 0 or an error number: 100 a
// malformed text, 101 an exponent out of range, 102 an amount out of range.
int parse_dollar(const char* text, int length, int16_t* out);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_DOLLAR_H
