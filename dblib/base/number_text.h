// dblib/base/number_text.h: the number text of REAL and DOUBLE values.
// A format header: the number text of stored REAL and DOUBLE values is read here, once, and the
// database builder (tools/vqbuild), which writes database files, includes it so that it stores a
// number exactly as the reader reads it (the include rules allow the builder the format headers).
#ifndef VESPRA_DBLIB_BASE_NUMBER_TEXT_H
#define VESPRA_DBLIB_BASE_NUMBER_TEXT_H

#include "dblib/dblib.h"

namespace dblib {

// REAL and DOUBLE number text: at most 79 characters, blanks and the settings' thousands_char
// dropped, decimal_char read as the point (the form without a settings argument reads the
// current settings). Returns kNumberOk with the value in *out, or why it failed (then *out is
// untouched): a malformed text, or a nonzero value beyond the range of a double.
enum NumberRead { kNumberOk = 0, kNumberMalformed = 1, kNumberTooLarge = 2, kNumberTooSmall = 3 };
int read_number_text(const LibSettings& settings, const char* text, int length, double* out);
int read_number_text(const char* text, int length, double* out);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_NUMBER_TEXT_H
