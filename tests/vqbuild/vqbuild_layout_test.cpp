// tests/vqbuild/vqbuild_layout_test.cpp: the bytes the builder lays out where the reader cannot
// check them (section table, header words, scrambled names, row headers and links), the same
// bytes for the same description, faults on request, and a read-back through the library.
#include <gtest/gtest.h>

#include <cstring>

#include "dblib/dblib.h"
#include "dblib/storage/file1/scramble.h"
#include "tests/vqbuild/vqbuild_support.h"
#include "tools/vqbuild/vqbuild.h"

using namespace dblib;

namespace {

std::string unscrambled(const std::vector<uint8_t>& f, size_t at) {
  char plain[8];
  scramble_name(plain, f.data() + at);
  return std::string(plain, 8);
}

const char* const kTwoTables = R"(
database LAYOUT
owner BOSS
extension tables 4
extension columns 2
table T1
  read_password READER
  column A integer
  column B text 5
  column N note
  row 7 | abc | "hello"
  deleted 8 | de | x
end
table T2
  column X double
  row 1.5
end
)";

TEST(VqbuildLayout, Kind1HeaderSectionsDirectoriesAndRows) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(kTwoTables, dir.file("L"), &error)) << error;
  std::vector<uint8_t> f1 = read_bytes(dir.file("L1.vqf"));
  std::vector<uint8_t> f2 = read_bytes(dir.file("L2.vqf"));

  EXPECT_EQ(word_at(f1, 0), -201);
  // Section table: one-based offsets, then lengths (2 tables x 4, 4 columns x 2, x 42, x 18).
  const int16_t offsets[8] = {1, 138, 1098, 1218, 1218, 1226, 1234, 1318};
  const int16_t lengths[8] = {56, 960, 120, 0, 8, 8, 84, 72};
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(word_at(f1, 2 + 2 * s), offsets[s]);
    EXPECT_EQ(word_at(f1, 18 + 2 * s), lengths[s]);
  }
  EXPECT_EQ(f1.size(), 1317u + 72u);
  EXPECT_EQ(unscrambled(f1, 34), "BOSS    ");
  EXPECT_EQ(long_at(f1, 42), static_cast<int32_t>(f2.size()));  // File 2 end
  EXPECT_EQ(word_at(f1, 50), 2);
  EXPECT_EQ(word_at(f1, 52), 4);
  EXPECT_EQ(word_at(f1, 54), 2048);
  // StoredSettings with the factory defaults.
  const size_t st = 1097;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f1[st + 24]), 4), "-0- ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f1[st + 28]), 30), "MM/DD/YY" + std::string(22, ' '));
  EXPECT_EQ(word_at(f1, st + 58), 2);  // day
  EXPECT_EQ(word_at(f1, st + 60), 1);  // month
  EXPECT_EQ(word_at(f1, st + 62), 3);  // year
  EXPECT_EQ(word_at(f1, st + 104), 2048);

  // Table directory: T1 with one NOTE column, one live row of two.
  const size_t t1 = 1233, t2 = t1 + 42;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f1[t1]), 8), "T1      ");
  EXPECT_EQ(unscrambled(f1, t1 + 8), "READER  ");
  EXPECT_EQ(unscrambled(f1, t1 + 16), "NONE    ");
  EXPECT_EQ(word_at(f1, t1 + 24), 2047 + 1);
  EXPECT_EQ(word_at(f1, t1 + 26), 3);
  EXPECT_EQ(long_at(f1, t1 + 28), 1);
  EXPECT_EQ(long_at(f1, t1 + 32), 1);
  EXPECT_EQ(word_at(f1, t1 + 40), 1);
  EXPECT_EQ(word_at(f1, t2 + 24), 4);  // DOUBLE: 8 bytes
  EXPECT_EQ(word_at(f1, t2 + 40), 4);
  // Column directory: positions advance by width / 2 (TEXT 5 takes 6 bytes).
  const size_t c0 = 1317;
  const int16_t positions[4] = {1, 3, 6, 1};
  const int16_t types[4] = {1, 3, 8, 7};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(word_at(f1, c0 + 18 * c + 8), positions[c]);
    EXPECT_EQ(word_at(f1, c0 + 18 * c + 10), types[c]);
  }
  EXPECT_EQ(word_at(f1, c0 + 18 + 12), 5);

  // File 2: row 1 at position 1, its note behind the 14-byte fixed part.
  const int32_t row2 = long_at(f2, 0);
  EXPECT_EQ(long_at(f2, 4), 0);
  EXPECT_EQ(word_at(f2, 8), 14 + 6);  // "hello" padded to even
  EXPECT_EQ(long_at(f2, 10), 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f2[14]), 6), "abc   ");
  EXPECT_EQ(word_at(f2, 10 + 10), 8);  // note word offset: byte 14 of the row
  EXPECT_EQ(word_at(f2, 10 + 12), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f2[10 + 14]), 5), "hello");
  // Row 2: deleted, so its length is negative; it links back to row 1.
  EXPECT_EQ(row2, 1 + 10 + 20);
  EXPECT_EQ(long_at(f2, row2 - 1), 0);
  EXPECT_EQ(long_at(f2, row2 - 1 + 4), 1);
  EXPECT_EQ(word_at(f2, row2 - 1 + 8), -(14 + 2));
}

TEST(VqbuildLayout, Kind2BlocksAndRowBlocks) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(R"(
database K2 kind 2
owner BOSS
set date_format DD/MM/YYYY
table T
  column D date
  column I integer
  row 2/1/1988 | 5
  deleted 3/1/1988 | 6
  row | 7
end
)", dir.file("K"), &error)) << error;
  std::vector<uint8_t> f1 = read_bytes(dir.file("K1.vqs"));
  std::vector<uint8_t> f2 = read_bytes(dir.file("K2.vqs"));
  ASSERT_EQ(f1.size(), 3u * 3200u);
  ASSERT_EQ(f2.size(), 1536u);
  EXPECT_EQ(word_at(f1, 0), 1);         // one row block
  EXPECT_EQ(unscrambled(f1, 10), "BOSS    ");
  EXPECT_EQ(word_at(f1, 18), 7);        // year in character column 7
  EXPECT_EQ(word_at(f1, 20), 4);        // month
  EXPECT_EQ(word_at(f1, 22), 1);        // day
  EXPECT_EQ(word_at(f1, 1708), 4);      // four-digit year
  EXPECT_EQ(word_at(f1, 1710), 2);      // month as digits
  EXPECT_EQ(word_at(f1, 984), 1);
  EXPECT_EQ(word_at(f1, 986), 4);       // row words
  EXPECT_EQ(long_at(f1, 1146), 2);      // live rows
  EXPECT_EQ(long_at(f1, 1306), (1 << 16) | 1);
  EXPECT_EQ(long_at(f1, 1466), (15 << 16) | 1);
  EXPECT_EQ(word_at(f1, 1706), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f1[3200]), 8), "D       ");
  EXPECT_EQ(word_at(f1, 6400 + 2), 3);  // I at word 3
  EXPECT_EQ(word_at(f1, 6400 + 800), 4);

  // Rows of 3 + 4 words each: at word offsets 1, 8, 15 of block 1.
  EXPECT_EQ(long_at(f2, 0), (8 << 16) | 1);
  EXPECT_EQ(word_at(f2, 4), 4);
  EXPECT_EQ(word_at(f2, 6), 88);        // packed date: year - 1900, month, day
  EXPECT_EQ(f2[8], 1);
  EXPECT_EQ(f2[9], 2);
  EXPECT_EQ(long_at(f2, 10), 5);
  // The deleted row's next link has its block part negated.
  EXPECT_EQ(word_at(f2, 14), -1);
  EXPECT_EQ(word_at(f2, 16), 15);
  EXPECT_EQ(long_at(f2, 28), 0);        // last row
  EXPECT_EQ(long_at(f2, 28 + 6), 0x7FFFFFFF);  // the empty date is null
}

// File 3 holds the indexes one after the other; each indexed column's root is recorded in the
// column directory, and the File 3 size is kept in bytes (kind 1) or as pages + 1 (kind 2).
TEST(VqbuildLayout, IndexRootsAndFile3Size) {
  const char* const kTable = R"(
table T
  column A integer index
  column B integer
  column C text 8 index 3
  row 1 | 1 | x
  row 2 | 2 | y
  row 3 | 3 | z
end
)";
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    ScratchDir dir;
    std::string error;
    std::string text = std::string("database I kind ") + std::to_string(kind) + kTable;
    ASSERT_TRUE(vqbuild_from_text(text, dir.file("I"), &error)) << error;
    const char* ext = kind == 1 ? "vqf" : "vqs";
    std::vector<uint8_t> f1 = read_bytes(dir.file(std::string("I1.") + ext));
    std::vector<uint8_t> f3 = read_bytes(dir.file(std::string("I3.") + ext));
    ASSERT_EQ(f3.size() % 512, 0u);
    int32_t roots[3];
    if (kind == 1) {
      EXPECT_EQ(long_at(f1, 46), static_cast<int32_t>(f3.size()));
      for (int c = 0; c < 3; ++c) roots[c] = long_at(f1, 1217 + 42 + 18 * c + 14);
    } else {
      EXPECT_EQ(word_at(f1, 4), static_cast<int32_t>(f3.size() / 512) + 1);
      for (int c = 0; c < 3; ++c) roots[c] = word_at(f1, 6400 + 2400 + 2 * c);
    }
    EXPECT_EQ(roots[0], 1);  // the first index starts File 3
    EXPECT_EQ(roots[1], 0);
    EXPECT_GT(roots[2], roots[0] + 1);  // after the first index's root and chain page
    EXPECT_LE(roots[2], static_cast<int32_t>(f3.size() / 512));
  }
}

TEST(VqbuildLayout, SameDescriptionSameBytes) {
  const std::string sample = std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd";
  ScratchDir a, b;
  std::string error;
  ASSERT_TRUE(vqbuild_from_file(sample, a.file("SHOP"), &error)) << error;
  ASSERT_TRUE(vqbuild_from_file(sample, b.file("SHOP"), &error)) << error;
  for (const char* name : {"SHOP1.vqf", "SHOP2.vqf", "SHOP3.vqf"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> x = read_bytes(a.file(name));
    EXPECT_FALSE(x.empty());
    EXPECT_EQ(x, read_bytes(b.file(name)));
  }
}

TEST(VqbuildLayout, FaultsChangeOneThingEach) {
  const std::string base = R"(
database F
table T
  column A integer index
  column N note
  row 1 | x
  row 2 | y
  row 3 | z
end
)";
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(base, dir.file("C"), &error)) << error;
  const std::vector<uint8_t> clean1 = read_bytes(dir.file("C1.vqf"));
  const std::vector<uint8_t> clean2 = read_bytes(dir.file("C2.vqf"));
  const std::vector<uint8_t> clean3 = read_bytes(dir.file("C3.vqf"));
  const int32_t row1 = 1, row2 = long_at(clean2, 0), row3 = long_at(clean2, row2 - 1);

  struct FaultCase {
    const char* line;
    int file;
    size_t at;          // where the one change lies
    int32_t expected;   // the 16- or 32-bit value there (or the size for truncation)
    int width;          // 2, 4, or 0 for the file size
  };
  const size_t tabledef = 1217;
  const FaultCase cases[] = {
      {"fault signature 0", 1, 0, 0, 2},
      {"fault section 6 offset 30000", 1, 14, 30000, 2},
      {"fault first_row T 99999", 1, tabledef + 32, 99999, 4},
      {"fault next T 3 row 1", 2, static_cast<size_t>(row3 - 1), row1, 4},
      {"fault note T 2 N 900 4", 2, static_cast<size_t>(row2 - 1 + 10 + 4), 900 | (4 << 16), 4},
      {"fault truncate 2 15", 2, 0, 15, 0},
      {"fault poke 1 56 FF7F", 1, 56, 0x7FFF, 2},
      {"fault index_loop T A", 3, 4, -1, 4},  // the root (page 1) names itself as its child
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(vqbuild_from_text(base + c.line + "\n", dir.file("F"), &error)) << error;
    const char* names[] = {"F1.vqf", "F2.vqf", "F3.vqf"};
    std::vector<uint8_t> got = read_bytes(dir.file(names[c.file - 1]));
    std::vector<uint8_t> clean = c.file == 1 ? clean1 : c.file == 2 ? clean2 : clean3;
    if (c.width == 0) {
      EXPECT_EQ(got.size(), static_cast<size_t>(c.expected));
      continue;
    }
    EXPECT_EQ(c.width == 2 ? word_at(got, c.at) : long_at(got, c.at), c.expected);
    for (int i = 0; i < c.width; ++i) clean[c.at + i] = got[c.at + i];
    EXPECT_EQ(got, clean);  // nothing else changed
  }
}

TEST(VqbuildLayout, ReadBackThroughTheLibrary) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(kTwoTables, dir.file("R"), &error)) << error;
  Vqstart();
  DbHandle* db = Vqopendb(dir.file("R").c_str(), 1);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(std::string(db->owner, 8), "BOSS    ");
  ASSERT_EQ(db->table_count, 2);
  EXPECT_EQ(std::string(db->tables[0].read_password, 8), "READER  ");
  Vquser(db, "BOSS");
  TableCursor* cur = Vqopentable(db, "T1");
  ASSERT_NE(cur, nullptr);
  const char* row = Vqnextrow(cur);
  ASSERT_NE(row, nullptr);
  int32_t a;
  std::memcpy(&a, row, 4);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(std::string(row + 4, 5), "abc  ");
  EXPECT_EQ(Vqnextrow(cur), nullptr);  // the deleted row is skipped
  int16_t status = 0;
  Vqstatus(&status);
  EXPECT_EQ(status, -1);
  Vqclosetable(cur);
}

}  // namespace
