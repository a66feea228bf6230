// tools/vqdump/value_text.h: one stored value of a row as a line of text for vqdump.
// INTEGER as a number, REAL and DOUBLE with %g, TEXT without its trailing blanks, DATE as
// YYYY-MM-DD, TIME as HH:MM:SS, DOLLAR as the amount with two decimals, NOTE as its text in
// double quotes, and a null value as "-0-". Values are read through the library's value calls.
// Guarantees: nothing is read outside row[0, row_bytes); a value that does not lie wholly inside
// the row (or a NOTE whose offset and length point outside it), and a stored DATE or TIME that is
// none, give "?"; control characters are written as escapes (\n, \r, \t, \xNN), so a value never
// breaks the line.
#ifndef VESPRA_TOOLS_VQDUMP_VALUE_TEXT_H
#define VESPRA_TOOLS_VQDUMP_VALUE_TEXT_H

#include <cstdint>
#include <string>

#include "dblib/dblib.h"

// The text of the value of column in a row of row_bytes bytes of the database db.
std::string value_text(DbHandle* db, const uint8_t* row, int row_bytes,
                       const ColumnListEntry& column);

// bytes[0, len) with control characters, '\\' and (when quote is set) '"' escaped.
std::string escaped(const char* bytes, int len, bool quote);

#endif  // VESPRA_TOOLS_VQDUMP_VALUE_TEXT_H
