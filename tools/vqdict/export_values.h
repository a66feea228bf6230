// tools/vqdict/export_values.h: the values of a row as the export writes them.
// Each stored value becomes one of: null; an integer (INTEGER); a real (REAL, DOUBLE); an amount
// (DOLLAR, in hundredths); or text: TEXT without its trailing blanks, NOTE as its text, DATE as
// ISO 8601 "YYYY-MM-DD" (a year outside 0-9999 with its sign and at least four digits), TIME as
// "HH:MM:SS". Texts are converted from code page 437 to UTF-8. A REAL is given as the shortest
// decimal that reads back as the stored 4-byte real (0.8, not 0.800000011920929).
// Each writer takes the value in its own form: the numbers as numbers (append_value_text() gives
// the text of one: "-1234.50" for an amount), a text as its bytes; nothing is turned into text
// and back on the way.
// Guarantees:
//   1. Nothing outside the row is read (the library's value calls check every value's place).
//   2. A value that cannot be read (it does not lie inside the row, or a stored date that is no
//      date) is null with `unreadable` set, never a guess.
//   3. Reading a row's values allocates nothing once each value has held its longest text.
#ifndef VESPRA_TOOLS_VQDICT_EXPORT_VALUES_H
#define VESPRA_TOOLS_VQDICT_EXPORT_VALUES_H

#include <cstdint>
#include <string>
#include <string_view>

#include "dblib/dblib.h"

enum class ValueKind { kNull, kInteger, kReal, kDollar, kText };

struct ExportValue {
  ValueKind kind = ValueKind::kNull;
  int64_t integer = 0;    // kInteger; kDollar: the amount in hundredths (-123450 is -1234.50)
  double real = 0;        // kReal
  bool single = false;    // kReal from a 4-byte REAL
  std::string_view text;  // kText, UTF-8: the row's own bytes or `storage`; valid until the next
                          // read into this value or the cursor's next row
  std::string raw, storage;  // room for the stored text and for its conversion
  bool unreadable = false;
};

// Reads the value of column in a row of row_bytes bytes of database db into *out.
void read_export_value(DbHandle* db, const void* row, int32_t row_bytes, const ColumnListEntry& column,
                       ExportValue* out);

// Appends the text of a value that is not null: the integer, the real's shortest decimal (a 4-byte
// REAL's as such), the amount with two decimals, or the text itself.
void append_value_text(const ExportValue& value, std::string* out);

// The amount of hundredths as a REAL when a REAL holds it to the cent as SQLite shows it: amounts
// of at most 15 significant digits (below 10,000,000,000,000.00). False for larger amounts.
bool dollar_as_real(int64_t hundredths, double* amount);

// The SQLite column type of a VESPRA type code (by its absolute value): INTEGER, REAL (REAL,
// DOUBLE and DOLLAR), TEXT (TEXT and NOTE), DATE, TIME.
const char* sqlite_type_of(int type);

#endif  // VESPRA_TOOLS_VQDICT_EXPORT_VALUES_H
