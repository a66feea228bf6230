// dblib/storage/rows.cpp: locate_value(), the place of a column's value inside a row.
// A NOTE column holds two words, the one-based word offset of its text within the row data and
// the text's length in bytes; the texts lie behind the fixed part of the row. Every offset and
// length is checked against the row before an address is handed out.
#include "dblib/storage/rows.h"

namespace {

const uint8_t* none(int* length) {
  if (length != nullptr) *length = 0;
  return nullptr;
}

}  // namespace

const uint8_t* locate_value(const uint8_t* row, int row_bytes, const ColumnDef* column,
                            int* length) {
  if (row == nullptr || column == nullptr || row_bytes < 0) return none(length);
  int64_t offset = 2 * static_cast<int64_t>(column->position) - 2;
  if (column->type == kTypeNote) {
    if (offset < 0 || offset + 4 > row_bytes) return none(length);
    int64_t word = static_cast<uint16_t>(get_le16(row + offset));
    int64_t bytes = get_le16(row + offset + 2);
    if (bytes == 0) {
      if (length != nullptr) *length = 0;
      return row;
    }
    int64_t text = 2 * word - 2;
    if (word < 1 || bytes < 0 || text + bytes > row_bytes) return none(length);
    if (length != nullptr) *length = static_cast<int>(bytes);
    return row + text;
  }
  int64_t bytes = column->length;
  if (offset < 0 || bytes < 0 || offset + bytes > row_bytes) return none(length);
  if (length != nullptr) *length = static_cast<int>(bytes);
  return row + offset;
}
