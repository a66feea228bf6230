// dblib/base/field_values.h: the values of a row as the public value calls read them.
// read_field() finds the value of a column entry (ColumnListEntry) in a row: TEXT over its
// declared length, NOTE through its word pair, every other type over its stored width (a
// column's declared length does not shorten an INTEGER, say). The other routines turn a stored
// value into numbers, date and time fields, or text in a database's own settings.
// Guarantees: nothing is read outside the row; a value that does not lie wholly inside it is
// reported as such, never read.
#ifndef VESPRA_DBLIB_BASE_FIELD_VALUES_H
#define VESPRA_DBLIB_BASE_FIELD_VALUES_H

#include <cstdint>
#include <string>

#include "dblib/dblib.h"

namespace dblib {

enum FieldState { kFieldValue, kFieldNull, kFieldOutside };

// A value found in a row: its bytes (the characters of TEXT and NOTE) and its type, the absolute
// value of the column's code (0 when the code names no type).
struct Field {
  const uint8_t* bytes = nullptr;
  int32_t length = 0;
  int type = 0;
};

FieldState read_field(const void* row, int32_t row_bytes, const ColumnListEntry& column,
                      Field* out);

// The field a typed read takes: the column must be of type_a or type_b. Returns 0 with *out, or
// the status of the refusal: 200 a null argument, 327 another type, 13 a value outside the row,
// 104 a null value.
int16_t typed_field(const void* row, int32_t row_bytes, const ColumnListEntry* column, int type_a,
                    int type_b, Field* out);

// The end of a typed read: leaves status in the status word and returns the call's result, 1 for
// status 0, else 0.
int16_t finish_typed_read(int16_t status);

// The hundredths a stored DOLLAR holds: w0 + w1 * 10^4 + w2 * 10^8 + w3 * 10^12.
int64_t dollar_hundredths(const uint8_t* bytes);

// A stored DATE as year, month and day; false when it is no date (a day number outside years
// -3999 to 9999, or a packed date whose month or day cannot be).
bool date_fields(int kind, const uint8_t* bytes, int32_t* year, int32_t* month, int32_t* day);
// A stored TIME as hour, minute and second; false when it is no time of day.
bool time_fields(int kind, const uint8_t* bytes, int32_t* hour, int32_t* minute,
                 int32_t* second);

// The text of a value in the settings of its database (see Vqtext() in dblib.h): the pictures,
// the currency symbol and number format, the null text; decimal is the decimal character of
// REAL and DOUBLE. False for a value whose type has no text, or a DATE or TIME that is none.
bool field_text(const DbSettings& settings, char decimal, int kind, FieldState state,
                const Field& field, std::string* out);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_FIELD_VALUES_H
