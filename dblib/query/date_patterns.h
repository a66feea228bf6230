// dblib/query/date_patterns.h: DATE and TIME values with wildcards, such as */25/* or 12:*:*.
// A pattern is three signed 16-bit fields (year, month, day or hours, minutes, seconds) read
// through the current date or time picture; a field of kAnyField matches every value.
#ifndef VESPRA_DBLIB_QUERY_DATE_PATTERNS_H
#define VESPRA_DBLIB_QUERY_DATE_PATTERNS_H

#include <cstdint>

namespace dblib {

constexpr int16_t kAnyField = 10000;

// Reads a pattern of at most 30 characters. For TEXT and NOTE: 1 when the text holds "*" or "?",
// else 0 (fields untouched). For DATE and TIME: fills fields[3] and returns 1 when a field is a
// wildcard, 0 when none is, -1 when the pattern does not read as a date or time.
int read_date_pattern(const char* text, int length, int type, int16_t fields[3]);

// Tests a stored DATE or TIME value (4 bytes, of database kind `kind`) against a pattern: 1 when
// the value matches (for NE: when it does not), else 0.
int match_date_pattern(const uint8_t* value, const int16_t fields[3], int type, int op, int kind);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_DATE_PATTERNS_H
