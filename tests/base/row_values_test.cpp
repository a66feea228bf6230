// tests/base/row_values_test.cpp: locate_value() finds fixed values and NOTE texts inside a
// row, and hands out nothing that would reach past the row's end.
#include <gtest/gtest.h>

#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/row_values.h"

using namespace dblib;

namespace {

ColumnDef column(int16_t position, int16_t type, int16_t length) {
  ColumnDef c{};
  std::strcpy(c.name, "C");
  c.position = position;
  c.type = type;
  c.length = length;
  return c;
}

struct LocateCase {
  const char* what;
  int16_t position, type, length;  // the column
  int note_word, note_bytes;       // NOTE words written at the value's place (NOTE cases)
  int row_bytes;
  int want_offset;                 // -1: null expected
  int want_length;
};

// A 40-byte row: INTEGER at word 1, TEXT 5 at word 3, NOTE at word 6, note texts from byte 16.
const LocateCase kCases[] = {
    {"integer at the start", 1, kTypeInteger, 4, 0, 0, 40, 0, 4},
    {"odd text length", 3, kTypeText, 5, 0, 0, 40, 4, 5},
    {"value ending at the row end", 19, kTypeInteger, 4, 0, 0, 40, 36, 4},
    {"value past the row end", 20, kTypeInteger, 4, 0, 0, 40, -1, 0},
    {"position 0", 0, kTypeInteger, 4, 0, 0, 40, -1, 0},
    {"negative length", 3, kTypeText, -1, 0, 0, 40, -1, 0},
    {"note text", 6, kTypeNote, 4, 9, 7, 40, 16, 7},
    {"note reaching the row end", 6, kTypeNote, 4, 9, 24, 40, 16, 24},
    {"note one byte too long", 6, kTypeNote, 4, 9, 25, 40, -1, 0},
    {"note offset far outside", 6, kTypeNote, 4, 900, 4, 40, -1, 0},
    {"note offset 0", 6, kTypeNote, 4, 0, 4, 40, -1, 0},
    {"negative note length", 6, kTypeNote, 4, 9, -3, 40, -1, 0},
    {"null note pattern", 6, kTypeNote, 4, 0xFFFF, 0x7FFF, 40, -1, 0},
    {"note words outside a short row", 6, kTypeNote, 4, 9, 2, 12, -1, 0},
};

}  // namespace

TEST(LocateValue, FindsValuesAndRefusesWhatLeavesTheRow) {
  for (const LocateCase& c : kCases) {
    SCOPED_TRACE(c.what);
    uint8_t row[64] = {};
    ColumnDef col = column(c.position, c.type, c.length);
    if (c.type == kTypeNote && c.position >= 1) {
      put_le16(row + 2 * c.position - 2, c.note_word);
      put_le16(row + 2 * c.position, c.note_bytes);
    }
    int length = -5;
    const uint8_t* at = locate_value(row, c.row_bytes, &col, &length);
    if (c.want_offset < 0) {
      EXPECT_EQ(at, nullptr);
      EXPECT_EQ(length, 0);
    } else {
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(at - row, c.want_offset);
      EXPECT_EQ(length, c.want_length);
    }
  }
}

TEST(LocateValue, EmptyNoteIsPresentWithLengthZero) {
  uint8_t row[8] = {};
  ColumnDef col = column(1, kTypeNote, 4);
  put_le16(row, 0);
  put_le16(row + 2, 0);
  int length = -1;
  EXPECT_NE(locate_value(row, 8, &col, &length), nullptr);
  EXPECT_EQ(length, 0);
}
