// dblib/base/row_values.h: where a column's value lies inside a row, and the value it holds.
// This is the one place that reads the in-row layout: a value starts at its byte offset
// (2 * position - 2 for a ColumnDef) and takes its type's width; a NOTE column holds two words,
// the one-based word offset of its text within the row data and the text's length in bytes, and
// the texts lie behind the fixed part of the row.
// Guarantees: no address is handed out whose value does not lie wholly inside the row; every
// offset and length is checked against the row before it is used.
#ifndef VESPRA_DBLIB_BASE_ROW_VALUES_H
#define VESPRA_DBLIB_BASE_ROW_VALUES_H

#include <cstdint>

#include "dblib/base/byte_order.h"
#include "dblib/base/null_value.h"
#include "dblib/base/types.h"
#include "dblib/dblib.h"

namespace dblib {

// The address and length of the value at byte offset in a row of row_bytes bytes: for NOTE the
// text that the value's word pair points at, for every other type the `length` bytes at offset.
// Null (and *out_length 0) when the value, or a NOTE's word pair, does not lie wholly inside the
// row. An empty NOTE gives a non-null address and length 0.
inline const uint8_t* locate_value(const uint8_t* row, int row_bytes, int64_t offset, int type,
                                   int64_t length, int* out_length) {
  auto none = [out_length]() -> const uint8_t* {
    if (out_length != nullptr) *out_length = 0;
    return nullptr;
  };
  if (row == nullptr || row_bytes < 0) return none();
  if (type == kTypeNote) {
    if (offset < 0 || offset + 4 > row_bytes) return none();
    int64_t word = static_cast<uint16_t>(get_le16(row + offset));
    int64_t bytes = get_le16(row + offset + 2);
    if (bytes == 0) {
      if (out_length != nullptr) *out_length = 0;
      return row;
    }
    int64_t text = 2 * word - 2;
    if (word < 1 || bytes < 0 || text + bytes > row_bytes) return none();
    if (out_length != nullptr) *out_length = static_cast<int>(bytes);
    return row + text;
  }
  if (offset < 0 || length < 0 || offset + length > row_bytes) return none();
  if (out_length != nullptr) *out_length = static_cast<int>(length);
  return row + offset;
}

// The same for a column of the directory (its length is the declared one).
inline const uint8_t* locate_value(const uint8_t* row, int row_bytes, const ColumnDef* column,
                                   int* length) {
  if (column == nullptr) return locate_value(nullptr, 0, 0, 0, 0, length);
  return locate_value(row, row_bytes, 2 * static_cast<int64_t>(column->position) - 2,
                      column->type, column->length, length);
}

// A value as it stands in a row (or as a compiled operand holds it).
struct ColumnValue {
  const uint8_t* bytes;
  int32_t length;
  bool is_null;
};

// The value of a column in a row: null when the column has no place, when its first four bytes lie
// outside the row or hold the null pattern, when locate_value() gives no address, or when it is
// shorter than its type's stored width (TEXT and NOTE have no least width).
inline ColumnValue column_value(const uint8_t* row, int row_bytes, const ColumnDef* column) {
  ColumnValue v{nullptr, 0, true};
  if (row == nullptr || column == nullptr || column->position < 1) return v;
  int32_t offset = 2 * static_cast<int32_t>(column->position) - 2;
  if (offset + 4 > row_bytes) return v;   // also: row_bytes >= 4
  if (get_le_u32(row + offset) == kNullPattern) return v;
  int length = 0;
  const uint8_t* bytes = locate_value(row, row_bytes, offset, column->type, column->length, &length);
  if (bytes == nullptr) return v;
  int type = abs_type(column->type);
  if (!is_text_type(type) && length < stored_width(type, 0)) return v;
  v.bytes = bytes;
  v.length = length;
  v.is_null = false;
  return v;
}

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_ROW_VALUES_H
