// tests/storage/file1/file1_format_test.cpp: File 1's format, which the library reads with and the
// builder writes with: the sections where the writer lays them, each encode the inverse of its
// decode over every byte it owns (so no field is lost or read from the wrong place), and the
// fields at the offsets of the format's table.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "dblib/base/byte_order.h"
#include "dblib/storage/file1/file1_format.h"
#include "dblib/storage/file1/scramble.h"

using namespace dblib;

namespace {

std::vector<uint8_t> random_bytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

TEST(File1Format, SectionsLieWhereTheWriterLaysThem) {
  const SectionLayout l = lay_out_sections(3, 10, 4, 2, kSettingsBytes);
  const int32_t offsets[8] = {1, 138, 1098, 1218, 1218, 1230, 1250, 1376};
  const int32_t lengths[8] = {56, 960, 120, 0, 12, 20, 126, 180};
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(l.offset[s], offsets[s]);
    EXPECT_EQ(l.length[s], lengths[s]);
  }
  EXPECT_TRUE(layout_fits(l));
  // Without a settings section the sections behind it stay where they are.
  const SectionLayout bare = lay_out_sections(3, 10, 4, 2, 0);
  EXPECT_EQ(bare.length[2], 0);
  for (int s = 3; s < 8; ++s) EXPECT_EQ(bare.offset[s], offsets[s]);
  // Offsets past the header's 16-bit fields do not fit.
  EXPECT_FALSE(layout_fits(lay_out_sections(80, 800, 400, 2, kSettingsBytes)));
}

// Every byte of each record survives a decode and an encode: the pairs own the same bytes.
TEST(File1Format, EncodingWhatWasDecodedGivesTheSameBytes) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> in = random_bytes(rng, kHeaderBytes), out(in.size());
    encode_file1_header(decode_file1_header(in.data()), out.data());
    EXPECT_EQ(out, in);
    in = random_bytes(rng, kSettingsBytes);
    out.assign(in.size(), 0);
    std::vector<uint8_t> image = in;
    // A NaN tolerance need not keep its bits through a float copy: give the real a plain value.
    put_le32(image.data() + 8, 0x3F800000u + (rng() & 0xFFFF));
    encode_stored_settings(decode_stored_settings(image.data()), out.data());
    EXPECT_EQ(out, image);
    in = random_bytes(rng, kTableRecordBytes);
    out.assign(in.size(), 0);
    encode_table_entry(decode_table_entry(in.data()), out.data());
    EXPECT_EQ(out, in);
    in = random_bytes(rng, kColumnRecordBytes);
    out.assign(in.size(), 0);
    encode_column_entry(decode_column_entry(in.data()), out.data());
    EXPECT_EQ(out, in);
  }
  // Kind 2: block A's fields, table i of block A and column i of blocks B and C (the bytes of
  // the other tables and columns are left alone).
  for (int i : {0, 17, kMaxTablesKind2 - 1}) {
    SCOPED_TRACE(i);
    std::vector<uint8_t> a = random_bytes(rng, kFile1BlockBytes), a2 = a;
    encode_kind2_header(decode_kind2_header(a.data()), a2.data());
    encode_kind2_table(decode_kind2_table(a.data(), i), i, a2.data());
    EXPECT_EQ(a2, a);
    std::vector<uint8_t> b = random_bytes(rng, kFile1BlockBytes), c = random_bytes(rng, kFile1BlockBytes);
    for (int column : {i, kMaxColumnsKind2 - 1}) {
      std::vector<uint8_t> b2 = b, c2 = c;
      ColumnEntry e = decode_kind2_column(b.data(), c.data(), column);
      encode_kind2_column(e, column, b2.data(), c2.data());
      EXPECT_EQ(b2, b);
      EXPECT_EQ(c2, c);
    }
  }
}

TEST(File1Format, FieldsAtTheOffsetsOfTheTable) {
  File1Header h{};
  h.signature = kHeaderSignature;
  h.offset[6] = 1250;
  h.length[7] = 180;
  std::memcpy(h.owner, "BOSS    ", 8);
  h.file2_end = 123456;
  h.file3_size = 2048;
  h.table_count = 3;
  h.column_count = 10;
  h.marker = kHeaderMarker;
  uint8_t p[kHeaderBytes] = {};
  encode_file1_header(h, p);
  EXPECT_EQ(p[0], 0x37);
  EXPECT_EQ(p[1], 0xFF);
  EXPECT_EQ(get_le16(p + 2 + 2 * 6), 1250);
  EXPECT_EQ(get_le16(p + 18 + 2 * 7), 180);
  uint8_t owner[8];
  scramble_name(owner, p + 34);   // stored scrambled
  EXPECT_EQ(std::memcmp(owner, "BOSS    ", 8), 0);
  EXPECT_NE(std::memcmp(p + 34, "BOSS    ", 8), 0);
  EXPECT_EQ(get_le32(p + 42), 123456);
  EXPECT_EQ(get_le32(p + 46), 2048);
  EXPECT_EQ(get_le16(p + 50), 3);
  EXPECT_EQ(get_le16(p + 52), 10);
  EXPECT_EQ(get_le16(p + 54), 2048);

  TableEntry t{};
  std::memcpy(t.name, "CUSTOMER", 8);
  std::memcpy(t.read_password, "CLERK   ", 8);
  t.row_words = 2049;
  t.row_count = -1;
  t.first_row = 11;
  t.first_column = 7;
  uint8_t rec[kTableRecordBytes] = {};
  encode_table_entry(t, rec);
  EXPECT_EQ(std::memcmp(rec, "CUSTOMER", 8), 0);
  EXPECT_EQ(get_le16(rec + 24), 2049);
  EXPECT_EQ(get_le32(rec + 28), -1);
  EXPECT_EQ(get_le32(rec + 32), 11);
  EXPECT_EQ(get_le16(rec + 40), 7);

  // Kind 2 keeps an index root in 16 bits and gives it back sign-extended.
  ColumnEntry c{};
  std::memcpy(c.name, "NAME    ", 8);
  c.index_root = -1;
  std::vector<uint8_t> b(kFile1BlockBytes), cc(kFile1BlockBytes);
  encode_kind2_column(c, 3, b.data(), cc.data());
  EXPECT_EQ(std::memcmp(b.data() + 24, "NAME    ", 8), 0);
  EXPECT_EQ(get_le16(cc.data() + 2400 + 6), -1);
  EXPECT_EQ(decode_kind2_column(b.data(), cc.data(), 3).index_root, -1);
}

}  // namespace
