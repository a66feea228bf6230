// tests/storage/dictionary/column_bounds_test.cpp: a caller may read every listed column of every row at its
// offset and width. The open refuses a directory with a column outside the largest row of its
// kind, and every row Vqnextrow() hands out has its table's columns behind it in the buffer, even
// a row whose own length is shorter (kind 1 reads it into a fresh window; kind 2 refuses a row
// whose block ends before its columns do).
#include <cstring>
#include <string>
#include <vector>

#include "tests/storage/storage_dir.h"

namespace {

class ColumnBounds : public StorageDirTest {
 protected:
  // The byte offset in File 1 (kind 1) of the directory entry of a column, found by its
  // blank-padded name, which must occur once.
  size_t column_entry(const std::string& db, const std::string& column) {
    std::vector<uint8_t> f1 = read_bytes(file(db, 1));
    const std::string bytes(f1.begin(), f1.end()), padded = column + std::string(8 - column.size(), ' ');
    const size_t at = bytes.find(padded);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.find(padded, at + 1), std::string::npos) << column;
    return at;
  }

  // Fails unless the bytes from row to the end of the table's last column lie in the buffer.
  static void expect_columns_inside(const TableCursor* cursor, const char* row, const ColumnListEntry* columns) {
    const char* buffer_end = reinterpret_cast<const char*>(cursor->buffer) + cursor->buffer_size;
    for (const ColumnListEntry* c = columns; c->name[0] != '\0'; ++c) {
      const int width = c->type == kTypeText ? c->length : c->type == kTypeDollar || c->type == kTypeDouble ? 8 : 4;
      EXPECT_GE(c->offset, 0) << c->name;
      EXPECT_LE(row + c->offset + width, buffer_end) << c->name << " of a row of " << cursor->row_bytes << " bytes";
    }
  }
};

constexpr char kTable[] = R"(
table T
  column A text 10
  column B integer
  row abc | 1
end
)";

TEST_F(ColumnBounds, OpenRefusesColumnsOutsideTheLargestRow) {
  struct Case {
    const char* what;
    int kind;
    int b_position;   // B's position in words (its byte offset is 2 * position - 2)
    int a_length;     // A's declared length (10 as built)
    int16_t status;
  };
  const Case kCases[] = {
      {"as built", 1, 6, 10, 0},
      {"B ends at the largest kind-1 row", 1, 2047, 10, 0},
      {"B two bytes past it", 1, 2048, 10, 1},
      {"B at offset -2", 1, 0, 10, 1},
      {"B at a negative position", 1, -5, 10, 1},
      {"A longer than the largest row", 1, 6, 4097, 1},
      {"A as long as the largest row, B over its start", 1, 1, 4096, 0},
      {"A of negative length", 1, 6, -1, 1},
      {"B ends at the largest kind-2 row", 2, 764, 10, 0},
      {"B two bytes past it", 2, 765, 10, 1},
      {"B at offset -2", 2, 0, 10, 1},
      {"A of negative length", 2, 6, -1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ", kind " + std::to_string(c.kind));
    const std::string name = "K" + std::to_string(c.kind);
    build(std::string("database X kind ") + std::to_string(c.kind) + "\n" + kTable, name);
    if (c.kind == 1) {
      poke16(file(name, 1), column_entry(name, "B") + 8, c.b_position);
      poke16(file(name, 1), column_entry(name, "A") + 12, c.a_length);
    } else {
      // Block C of File 1: column positions from byte 6400, lengths 1600 bytes further.
      ASSERT_EQ(peek16(file(name, 1, 2), 6400 + 2), 6);
      poke16(file(name, 1, 2), 6400 + 2, c.b_position);
      poke16(file(name, 1, 2), 6400 + 1600, c.a_length);
    }
    Vqstart();
    DbHandle* db = Vqopendb(base(name).c_str(), static_cast<int16_t>(c.kind));
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(db != nullptr, c.status == 0);
    if (db != nullptr) {
      EXPECT_EQ(Vqclosedb(db), 1);
    }
    for (int digit = 1; digit <= 3; ++digit) std::filesystem::remove(file(name, digit, c.kind));
  }
}

// Row 2 is recorded as 2 bytes long and lies 3694 bytes into the window that row 1 opens: its
// header and its 2 bytes are in the window, its columns (404 bytes) are not.
TEST_F(ColumnBounds, Kind1RowShorterThanItsColumnsGetsAWindowThatHoldsThem) {
  build(R"(
database X kind 1
table T
  column K    integer
  column R    note
  column NAME text 396
  row 1 | )" + std::string(3280, 'n') + R"( | first
  row 2 | | second
  row 3 | | third
end
)", "W");
  Vqstart();
  DbHandle* db = Vqopendb(base("W").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  TableCursor* cursor = Vqopentable(db, "T");
  ASSERT_NE(cursor, nullptr);
  ASSERT_NE(Vqnextrow(cursor), nullptr);
  ASSERT_NE(Vqnextrow(cursor), nullptr);
  const int32_t row2 = cursor->current;
  Vqclosetable(cursor);
  ASSERT_EQ(Vqclosedb(db), 1);
  ASSERT_EQ(row2, 1 + 10 + 3684);  // behind row 1's header, fixed part and note
  ASSERT_EQ(peek16(file("W", 2), row2 - 1 + 8), 404);
  poke16(file("W", 2), row2 - 1 + 8, 2);

  db = Vqopendb(base("W").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  auto* columns = static_cast<ColumnListEntry*>(Vqcolumnlist(db, "T", nullptr));
  ASSERT_NE(columns, nullptr);
  cursor = Vqopentable(db, "T");
  int rows = 0;
  while (const char* row = Vqnextrow(cursor)) {
    SCOPED_TRACE(rows);
    expect_columns_inside(cursor, row, columns);
    ++rows;
  }
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(status(), kStatusEndOfData);
  Vqclosetable(cursor);
  Vqfree(columns);
  EXPECT_EQ(Vqclosedb(db), 1);
}

// T's first row is moved to word 700 of block 1, where a header saying one word long is written:
// the row would fit its block, its 1000-byte column would not.
TEST_F(ColumnBounds, Kind2RowWhoseColumnsRunPastItsBlockIsRefused) {
  build(R"(
database X kind 2
table T
  column A text 1000
  row MARKER
  row second
end
)", "Q");
  std::vector<uint8_t> f2 = read_bytes(file("Q", 2, 2));
  const std::string bytes(f2.begin(), f2.end());
  const size_t marker = bytes.find("MARKER");
  ASSERT_EQ(marker, 6u);  // block 1, word 1: 4 bytes of link, 2 of length, then the data
  const int word = 700;
  for (int i = 0; i < 4; ++i) f2[2 * word - 2 + i] = 0;  // no next row
  f2[2 * word + 2] = 1;                                  // one word long
  f2[2 * word + 3] = 0;
  write_bytes(file("Q", 2, 2), f2);
  std::vector<uint8_t> f1 = read_bytes(file("Q", 1, 2));
  const uint32_t address = static_cast<uint32_t>(word) << 16 | 1u;
  for (int i = 0; i < 4; ++i) f1[1306 + i] = static_cast<uint8_t>(address >> (8 * i));
  write_bytes(file("Q", 1, 2), f1);

  Vqstart();
  DbHandle* db = Vqopendb(base("Q").c_str(), 2);
  ASSERT_NE(db, nullptr) << status();
  TableCursor* cursor = Vqopentable(db, "T");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(Vqnextrow(cursor), nullptr);
  EXPECT_EQ(status(), kStatusReadError);
  Vqclosetable(cursor);
  EXPECT_EQ(Vqclosedb(db), 1);
}

}  // namespace
