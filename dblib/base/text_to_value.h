// dblib/base/text_to_value.h: a text into the stored form of a value type.
// The conversion follows a settings record: the pictures and their field positions, the decimal
// and thousands characters, the pad character and the null text. The library converts under its
// current settings; a program that writes databases passes the database's own.
// Guarantees: no conversion writes outside its output area (the type's stored width, or for TEXT
// and NOTE the given length, at least 4 bytes since a null takes 4); no conversion reads a text
// past its given length or its first NUL; work buffers are fixed and on the stack. Stored forms
// are written little-endian byte by byte, so the output area needs no alignment.
// A format header: text becomes the stored form of every type here, once, and the database
// builder (tools/vqbuild), which writes database files, includes it so that it stores every value
// exactly as the reader reads it (the include rules allow the builder the format headers).
#ifndef VESPRA_DBLIB_BASE_TEXT_TO_VALUE_H
#define VESPRA_DBLIB_BASE_TEXT_TO_VALUE_H

#include "dblib/dblib.h"

namespace dblib {

// Converts text into the stored form of type for a database of the given kind (1 or 2).
// *length is the declared length of the target (the column's length for TEXT, else the text's
// length); for NOTE it becomes the trimmed length. Returns 0 on success or a nonzero error
// number, and leaves 0, 100 or (REAL out of range) -1 in lib_status.
int text_to_value(const LibSettings& settings, int kind, const char* text, void* out, int type,
                  int* length);
// The same under the current settings.
int text_to_value(int kind, const char* text, void* out, int type, int* length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_TEXT_TO_VALUE_H
