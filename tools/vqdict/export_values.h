// tools/vqdict/export_values.h: the values of a row as the export writes them.
// Each stored value becomes one of: null; an integer (INTEGER); a real (REAL, DOUBLE); or text:
// TEXT without its trailing blanks, NOTE as its text, DATE as ISO 8601 "YYYY-MM-DD" (a year
// outside 0-9999 with its sign and at least four digits), TIME as "HH:MM:SS", DOLLAR as the exact
// decimal amount ("-1234.56"). Texts are converted from code page 437 to UTF-8. A REAL is given
// as the shortest decimal that reads back as the stored 4-byte real (0.8, not 0.800000011920929).
// Guarantees:
//   1. Nothing outside the row is read (the library's value calls check every value's place).
//   2. A value that cannot be read (it does not lie inside the row, or a stored date that is no
//      date) is null with `unreadable` set, never a guess.
#ifndef VESPRA_TOOLS_VQDICT_EXPORT_VALUES_H
#define VESPRA_TOOLS_VQDICT_EXPORT_VALUES_H

#include <cstdint>
#include <string>

#include "dblib/dblib.h"

enum class ValueKind { kNull, kInteger, kReal, kText };

struct ExportValue {
  ValueKind kind = ValueKind::kNull;
  int64_t integer = 0;
  double real = 0;
  std::string text;       // UTF-8 for kText; the decimal text for kReal and kInteger too
  bool unreadable = false;
};

// Reads the value of column in a row of row_bytes bytes of database db into *out.
void read_export_value(DbHandle* db, const void* row, int32_t row_bytes, const ColumnListEntry& column,
                       ExportValue* out);

// The SQLite column type of a VESPRA type code (by its absolute value): INTEGER, REAL, TEXT, DATE,
// TIME; DOLLAR and NOTE are TEXT.
const char* sqlite_type_of(int type);

#endif  // VESPRA_TOOLS_VQDICT_EXPORT_VALUES_H
