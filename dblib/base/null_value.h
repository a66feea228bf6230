// dblib/base/null_value.h: the null value and the null text.
// A value of any type is null when its first four bytes are FF FF FF 7F (0x7FFFFFFF stored
// little-endian); setting a null writes exactly those four bytes and nothing else. A text is
// the null text when its first four characters equal null_text, blank-padded and case-blind.
// A format header: the null pattern of a stored value is defined here once, and the database
// builder (tools/vqbuild), which writes database files, includes it so that it writes exactly
// what the reader reads (the include rules allow the builder the format headers).
#ifndef VESPRA_DBLIB_BASE_NULL_VALUE_H
#define VESPRA_DBLIB_BASE_NULL_VALUE_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

constexpr uint32_t kNullPattern = 0x7FFFFFFF;   // first four bytes of a null value: FF FF FF 7F

bool is_null_value(const void* value);
void set_null_value(void* value);
// The text's first four characters equal the null text of settings (of the current settings)
// under compare_padded.
bool is_null_text(const LibSettings& settings, const char* text);
bool is_null_text(const char* text);
// A TEXT or NOTE value of at least 3 characters (length bytes) whose first four read as the
// null text: such a value also matches null rows.
bool reads_as_null_text(const uint8_t* bytes, int32_t length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_NULL_VALUE_H
