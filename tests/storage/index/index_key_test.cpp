// tests/storage/index/index_key_test.cpp: index keys of both kinds by type, key order by type, and the
// byte encoding of index entries, chain slots and chain positions.
#include "dblib/storage/index/index_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace dblib;

namespace {

// Feeds raw column values through the key builder and compares the 32-bit results with keys worked
// out by hand, then checks how keys sort and how entries, slots and positions are encoded. Small
// helpers produce values in stored form, and the tables of cases pass them on through key_of().
// One rule runs through the key tests: a value's key must not equal the end key of its kind, since
// that key marks a page's end entry.
std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

std::vector<uint8_t> float_value(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return le32(u);
}

std::vector<uint8_t> double_value(double d) {
  uint8_t b[8];
  std::memcpy(b, &d, 8);
  return std::vector<uint8_t>(b, b + 8);
}

// Four words, lowest first, each a base-10000 digit of the amount in hundredths: 3456 and 12 give
// 12 * 10000 + 3456 = 123456, which is 1234.56.
std::vector<uint8_t> dollar_value(int16_t w0, int16_t w1, int16_t w2, int16_t w3) {
  std::vector<uint8_t> v;
  for (int16_t w : {w0, w1, w2, w3}) {
    v.push_back(static_cast<uint8_t>(w));
    v.push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
  }
  return v;
}

uint32_t float_bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// The first four bytes read 0x7FFFFFFF and mark a null. The letters behind them are filler that
// would show up in the key if a null were hashed like an ordinary value.
const std::vector<uint8_t> kNull = {0xFF, 0xFF, 0xFF, 0x7F, 'x', 'y', 'z', 'w'};

struct KeyCase {
  const char* what;
  std::vector<uint8_t> value;
  int value_len;  // -1: the value's size
  int type;
  int column_len;
  uint32_t key;
};

// A length of 0 reaches make_index_key() unchanged and means a value taken from a row, whose
// extent is the column length; -1 stands for the size of the bytes given.
uint32_t key_of(int kind, const KeyCase& c) {
  int len = c.value_len < 0 ? static_cast<int>(c.value.size()) : c.value_len;
  return make_index_key(kind, c.value.data(), len, c.type, c.column_len);
}

// Numbers, dates and times keep their 32 bits, a double keeps only its high half, and a dollar
// becomes a float of its hundredths, so different doubles or amounts may share a key. A null needs
// a key of its own because its mark, 0x7FFFFFFF, is the end key of this kind.
TEST(IndexKey, Kind1KeysByType) {
  const KeyCase cases[] = {
      {"integer as is", le32(0xFFFFFFFE), -1, 1, 4, 0xFFFFFFFE},
      {"negative type code", le32(77), -1, -1, 4, 77},
      {"real as is", float_value(-2.5f), -1, 2, 4, float_bits(-2.5f)},
      {"date as is", le32(730000), -1, 4, 4, 730000},
      {"time as is", le32(81000), -1, 5, 4, 81000},
      {"null integer", kNull, 4, 1, 4, kIndexNullKey},
      {"null real", kNull, 4, 2, 4, kIndexNullKey},
      {"null text", kNull, -1, 3, 8, kIndexNullKey},
      {"null text, column of 2", kNull, 4, 3, 2, kIndexNullKey},
      {"null text, row value of a column of 2", kNull, 0, 3, 2, kIndexNullKey},
      {"null dollar", kNull, -1, 6, 8, kIndexNullKey},
      {"null double", kNull, -1, 7, 8, kIndexNullKey},
      {"null note", kNull, -1, 8, 4, kIndexNullKey},
      {"text short", bytes_of("abc"), -1, 3, 8, 0x00434241},
      {"text case and blanks", bytes_of("ABC     "), -1, 3, 8, 0x00434241},
      // 'C' + 'E' + 'G' and 'D' + 'F' after the first four characters alternate into 2 and 3.
      {"text long", bytes_of("abcdefg"), -1, 3, 10, 0x8ACF4241},
      {"text cut at column length", bytes_of("ABCDEF"), -1, 3, 3, 0x00434241},
      {"text row value (length 0)", bytes_of("AB  "), 0, 3, 4, 0x00004241},
      {"text empty", bytes_of(""), -1, 3, 8, 0},
      {"text blanks", bytes_of("    "), -1, 3, 4, 0},
      {"text hash 0x7FFFFFFF lowered", bytes_of("\xFF\xFFZAZ>K"), -1, 3, 7, 0x7FFFFFFE},
      {"dollar 1234.56", dollar_value(3456, 12, 0, 0), -1, 6, 8, float_bits(123456.0f)},
      {"dollar negative", dollar_value(-1250, 0, 0, 0), -1, 6, 8, float_bits(-1250.0f)},
      {"dollar largest", dollar_value(9999, 9999, 9999, 9999), -1, 6, 8,
       float_bits(static_cast<float>(9999999999999999.0))},
      {"double high half", double_value(1.5), -1, 7, 8, 0x3FF80000},
      {"double high half 0x7FFFFFFF lowered", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, -1, 7, 8,
       0x7FFFFFFE},
      {"note", bytes_of("anything"), -1, 8, 4, 0},
      {"type outside 1-8", le32(5), -1, 9, 4, 0},
      {"short integer padded", {7}, 1, 1, 4, 7},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(key_of(1, c), c.key);
    EXPECT_NE(key_of(1, c), kIndexEndKind1);
  }
  // The text is chosen to hit the end key: bytes 0 and 1 are 0xFF, Z + Z + K = 90 + 90 + 75 = 255
  // and A + > = 65 + 62 = 127, together 0x7FFFFFFF. The hash itself steps down by one, so direct
  // callers get the lowered key as well.
  EXPECT_EQ(hash_text_key("\xFF\xFFZAZ>K", 7, 7), 0x7FFFFFFEu);
}

// Letters are folded to upper case even inside integers and dollars, so the integers 0x6261 and
// 0x4241 get one key. Longer texts are summed by position modulo 4: in ABCDEFG, A + E = 0x86, B +
// F = 0x88, C + G = 0x8A and D stays 0x44. A null keeps 0x7FFFFFFF, which is not the end key of
// this kind.
TEST(IndexKey, Kind2KeysByType) {
  const KeyCase cases[] = {
      {"integer bytes", le32(0x04030201), -1, 1, 4, 0x04030201},
      {"integer letter bytes folded", {'a', 'b', 0, 0}, -1, 1, 4, 0x00004241},
      {"packed date", {88, 0, 12, 31}, -1, 4, 4, 0x1F0C0058},
      {"double sums bytes i and i+4", {1, 2, 3, 4, 0x10, 0x20, 0x30, 0x40}, -1, 7, 8, 0x44332211},
      {"dollar bytes folded and summed", dollar_value(1, 2, 0x6100, 0), -1, 6, 8, 0x00024101},
      {"null as is", kNull, -1, 1, 4, 0x7FFFFFFF},
      {"null text as is", kNull, -1, 3, 8, 0x7FFFFFFF},
      {"null text, column of 2", kNull, 4, 3, 2, 0x7FFFFFFF},
      {"text i mod 4", bytes_of("abcdefg"), -1, 3, 10, 0x44 << 24 | 0x8A << 16 | 0x88 << 8 | 0x86},
      {"text case and blanks", bytes_of("ABCDEFG   "), -1, 3, 10,
       0x44 << 24 | 0x8A << 16 | 0x88 << 8 | 0x86},
      {"text cut at column length", bytes_of("ABCDEF"), -1, 3, 2, 0x00004241},
      {"text *END lowered", bytes_of("*end"), -1, 3, 4, 0x444E4529},
      {"note first 4 characters", bytes_of("abcdef"), -1, 8, 4, 0x44434241},
      {"note trailing blanks", bytes_of("ab   "), -1, 8, 4, 0x00004241},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(key_of(2, c), c.key);
    EXPECT_NE(key_of(2, c), kIndexEndKind2);
  }
}

// Equal keys for different texts mean that a key match alone does not prove a value match.
TEST(IndexKey, TwinTextsShareAKey) {
  struct Twin { int kind; const char* a; const char* b; };
  const Twin twins[] = {{1, kKind1KeyTwinA, kKind1KeyTwinB}, {2, kKind2KeyTwinA, kKind2KeyTwinB},
                        {1, "smith", "SMITH   "}, {2, "smith", "SMITH   "}};
  for (const Twin& t : twins) {
    SCOPED_TRACE(std::string(t.a) + " / " + t.b);
    uint32_t a = make_index_key(t.kind, t.a, static_cast<int>(std::strlen(t.a)), 3, 8);
    uint32_t b = make_index_key(t.kind, t.b, static_cast<int>(std::strlen(t.b)), 3, 8);
    EXPECT_EQ(a, b);
  }
  EXPECT_NE(std::string(kKind1KeyTwinA), kKind1KeyTwinB);
  EXPECT_NE(std::string(kKind2KeyTwinA), kKind2KeyTwinB);
  // The twins of one kind are not twins of the other: the two hashes differ.
  EXPECT_NE(make_key_kind2(kKind1KeyTwinA, 5, 3, 8), make_key_kind2(kKind1KeyTwinB, 5, 3, 8));
}

// The end key of kind 1 is a NaN when read as a float, so placing NaNs after numbers keeps the end
// entry behind real and dollar keys. Text and note keys compare as four signed bytes, lowest
// first: 0x010000FF sorts before 2 because its first byte is -1.
TEST(IndexKey, CompareByType) {
  const uint32_t nan = 0x7FC00000, other_nan = 0xFFC00001;
  struct CompareCase { const char* what; uint32_t a, b; int type; int result; };
  const CompareCase cases[] = {
      {"integer signed", 0xFFFFFFFF, 1, 1, -1},
      {"date signed", 0x80000000, 0, 4, -1},
      {"time equal", 81000, 81000, 5, 0},
      {"double high halves signed", 0xBFF00000, 0x3FF00000, 7, -1},
      {"negative type code", 0xFFFFFFFF, 1, -1, -1},
      {"real as float", float_bits(-2.0f), float_bits(-1.0f), 2, -1},
      {"real larger", float_bits(3.0f), float_bits(-1.0f), 2, 1},
      {"dollar as float", float_bits(-1250.0f), float_bits(12.0f), 6, -1},
      {"real zero signs equal", 0x80000000, 0, 2, 0},
      {"real nan after numbers", nan, float_bits(3e38f), 2, 1},
      {"real numbers before nan", float_bits(-1.0f), nan, 6, -1},
      {"real nans by bits", nan, other_nan, 2, -1},
      {"real nan equals only itself", kIndexEndKind1, kIndexEndKind1 - 1, 2, 1},
      {"real same nan", nan, nan, 6, 0},
      {"text first byte decides", 0x000000FF | 0x01000000u, 0x00000002, 3, -1},
      {"text bytes signed", 0x00000080, 0x00000001, 3, -1},
      {"text later byte", 0x00424141, 0x00434141, 3, -1},
      {"note equal", 0x44434241, 0x44434241, 8, 0},
      {"type 0", 1, 1, 0, -1},
      {"type 9", 1, 1, 9, -1},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(compare_keys(c.a, c.b, c.type), c.result);
    // Types 0 and 9 give -1 even for equal keys, so swapping the arguments does not flip the sign
    // and the mirrored check would fail for them.
    if (c.type >= 1 && c.type <= 8) {
      EXPECT_EQ(compare_keys(c.b, c.a, c.type), -c.result);
    }
  }
}

TEST(IndexKey, EntryAndSlotBytes) {
  uint8_t page[kIndexPageBytes] = {};
  // An entry takes 12 bytes, key, pointer and chain of 4 each, low byte first, so entry 2 starts
  // at byte 24.
  write_index_entry(page, 2, IndexEntry{kIndexEndKind1, -3, 0x0102});
  const uint8_t expected[12] = {0xFF, 0xFF, 0xFF, 0x7F, 0xFD, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0, 0};
  EXPECT_EQ(std::memcmp(page + 24, expected, 12), 0);
  IndexEntry e = read_index_entry(page, 2);
  EXPECT_EQ(e.key, kIndexEndKind1);
  EXPECT_EQ(e.pointer, -3);
  EXPECT_EQ(e.chain, 0x0102);
  EXPECT_EQ(find_end_entry(page, 1), 2);
  // Under kind 2 the same entry holds an ordinary key, so the search passes over it and later
  // finds only the *END entry at 41.
  EXPECT_EQ(find_end_entry(page, 2), -1);
  write_index_entry(page, 41, IndexEntry{kIndexEndKind2, 1, 0});
  EXPECT_EQ(std::memcmp(page + 41 * 12, "*END", 4), 0);
  EXPECT_EQ(find_end_entry(page, 2), 41);

  uint8_t chain[kIndexPageBytes] = {};
  write_chain_slot(chain, 63, ChainSlot{0x0305, -9});
  const uint8_t slot_bytes[8] = {0x05, 0x03, 0, 0, 0xF7, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(chain + 504, slot_bytes, 8), 0);
  ChainSlot s = read_chain_slot(chain, 63);
  EXPECT_EQ(s.next, 0x0305);
  EXPECT_EQ(s.row_address, -9);
}

// Kind 1 packs page * 256 + slot + 1, kind 2 page * 65536 + slot * 4 + 1, a word offset counted
// from 1: slot 63 gives 253. The low part is at least 1, so 0 never names a slot.
TEST(IndexKey, ChainPositions) {
  struct PositionCase { int kind; int32_t page; int slot; int32_t position; };
  const PositionCase cases[] = {
      {1, 5, 0, 5 * 256 + 1}, {1, 5, 63, 5 * 256 + 64}, {1, 70000, 10, 70000 * 256 + 11},
      {2, 5, 0, 5 * 65536 + 1}, {2, 5, 63, 5 * 65536 + 253}, {2, 32767, 1, 32767 * 65536 + 5},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(chain_position(c.kind, c.page, c.slot), c.position);
    int32_t page = 0;
    int slot = -1;
    ASSERT_TRUE(split_chain_position(c.kind, c.position, &page, &slot));
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(slot, c.slot);
  }
  // Not a slot: zero, negative, page 0, slot 0 or 65 (kind 1), word offset 0 or past slot 63.
  struct BadCase { int kind; int32_t position; };
  // Page 5 with offset 257 would be slot 64, one past the last; -65535 splits into page -1 with
  // offset 1.
  const BadCase bad[] = {{1, 0}, {1, -257}, {1, 5}, {1, 5 * 256}, {1, 5 * 256 + 65},
                         {2, 0}, {2, 9}, {2, 5 * 65536}, {2, 5 * 65536 + 257}, {2, -65535}};
  for (const BadCase& c : bad) {
    SCOPED_TRACE(c.position);
    int32_t page = 0;
    int slot = 0;
    EXPECT_FALSE(split_chain_position(c.kind, c.position, &page, &slot));
  }
}

}  // namespace
