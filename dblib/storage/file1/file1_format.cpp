// dblib/storage/file1/file1_format.cpp: the encode and decode pairs of File 1's records; the
// offsets are those of file1_format.h's table.
#include "dblib/storage/file1/file1_format.h"

#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/storage/file1/scramble.h"

namespace dblib {

namespace {

void put_float(uint8_t* p, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  put_le32(p, bits);
}

float get_float(const uint8_t* p) {
  const uint32_t bits = get_le_u32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

void encode_file1_header(const File1Header& h, uint8_t* p) {
  put_le16(p, static_cast<uint16_t>(h.signature));
  for (int s = 0; s < 8; ++s) {
    put_le16(p + 2 + 2 * s, static_cast<uint16_t>(h.offset[s]));
    put_le16(p + 18 + 2 * s, static_cast<uint16_t>(h.length[s]));
  }
  scramble_name(p + 34, h.owner);
  put_le32(p + 42, static_cast<uint32_t>(h.file2_end));
  put_le32(p + 46, static_cast<uint32_t>(h.file3_size));
  put_le16(p + 50, static_cast<uint16_t>(h.table_count));
  put_le16(p + 52, static_cast<uint16_t>(h.column_count));
  put_le16(p + 54, static_cast<uint16_t>(h.marker));
}

File1Header decode_file1_header(const uint8_t* p) {
  File1Header h;
  h.signature = get_le16(p);
  for (int s = 0; s < 8; ++s) {
    h.offset[s] = get_le16(p + 2 + 2 * s);
    h.length[s] = get_le16(p + 18 + 2 * s);
  }
  scramble_name(h.owner, p + 34);
  h.file2_end = get_le32(p + 42);
  h.file3_size = get_le32(p + 46);
  h.table_count = get_le16(p + 50);
  h.column_count = get_le16(p + 52);
  h.marker = get_le16(p + 54);
  return h;
}

SectionLayout lay_out_sections(int32_t tables, int32_t columns, int32_t table_ext_size,
                               int32_t column_ext_size, int32_t settings_bytes) {
  SectionLayout l;
  l.offset[0] = 1, l.length[0] = kHeaderBytes;
  l.offset[1] = kSection1Offset, l.length[1] = kLockImageBytes;
  l.offset[2] = kSection2Offset, l.length[2] = settings_bytes;
  l.offset[3] = kSection3Offset, l.length[3] = 0;
  l.offset[4] = kSection3Offset, l.length[4] = tables * table_ext_size;
  l.offset[5] = l.offset[4] + l.length[4], l.length[5] = columns * column_ext_size;
  l.offset[6] = l.offset[5] + l.length[5], l.length[6] = tables * kTableRecordBytes;
  l.offset[7] = l.offset[6] + l.length[6], l.length[7] = columns * kColumnRecordBytes;
  return l;
}

bool layout_fits(const SectionLayout& l) {
  for (int s = 0; s < 8; ++s)
    if (l.offset[s] < 1 || l.offset[s] > INT16_MAX || l.length[s] < 0 || l.length[s] > INT16_MAX)
      return false;
  return true;
}

void encode_stored_settings(const StoredSettingsRecord& s, uint8_t* p) {
  for (int i = 0; i < 4; ++i) put_le16(p + 2 * i, static_cast<uint16_t>(s.option_flags[i]));
  put_float(p + 8, s.compare_tolerance);
  for (int i = 0; i < 6; ++i) put_le16(p + 12 + 2 * i, static_cast<uint16_t>(s.special_chars[i]));
  std::memcpy(p + 24, s.null_text, 4);
  std::memcpy(p + 28, s.date_format, 30);
  put_le16(p + 58, static_cast<uint16_t>(s.day_pos));
  put_le16(p + 60, static_cast<uint16_t>(s.month_pos));
  put_le16(p + 62, static_cast<uint16_t>(s.year_pos));
  std::memcpy(p + 64, s.time_format, 20);
  put_le16(p + 84, static_cast<uint16_t>(s.hour_pos));
  put_le16(p + 86, static_cast<uint16_t>(s.minute_pos));
  put_le16(p + 88, static_cast<uint16_t>(s.second_pos));
  std::memcpy(p + 90, s.currency_symbol, 4);
  for (int i = 0; i < 4; ++i) put_le16(p + 94 + 2 * i, static_cast<uint16_t>(s.currency_words[i]));
  put_le16(p + kStoredOptionOffset, static_cast<uint16_t>(s.stored_option));
  put_le16(p + 104, static_cast<uint16_t>(s.marker));
  std::memcpy(p + 106, s.reserved, sizeof s.reserved);
}

StoredSettingsRecord decode_stored_settings(const uint8_t* p) {
  StoredSettingsRecord s;
  for (int i = 0; i < 4; ++i) s.option_flags[i] = get_le16(p + 2 * i);
  s.compare_tolerance = get_float(p + 8);
  for (int i = 0; i < 6; ++i) s.special_chars[i] = get_le16(p + 12 + 2 * i);
  std::memcpy(s.null_text, p + 24, 4);
  std::memcpy(s.date_format, p + 28, 30);
  s.day_pos = get_le16(p + 58);
  s.month_pos = get_le16(p + 60);
  s.year_pos = get_le16(p + 62);
  std::memcpy(s.time_format, p + 64, 20);
  s.hour_pos = get_le16(p + 84);
  s.minute_pos = get_le16(p + 86);
  s.second_pos = get_le16(p + 88);
  std::memcpy(s.currency_symbol, p + 90, 4);
  for (int i = 0; i < 4; ++i) s.currency_words[i] = get_le16(p + 94 + 2 * i);
  s.stored_option = get_le16(p + kStoredOptionOffset);
  s.marker = get_le16(p + 104);
  std::memcpy(s.reserved, p + 106, sizeof s.reserved);
  return s;
}

void encode_table_entry(const TableEntry& t, uint8_t* p) {
  std::memcpy(p, t.name, 8);
  scramble_name(p + 8, t.read_password);
  scramble_name(p + 16, t.modify_password);
  put_le16(p + 24, static_cast<uint16_t>(t.row_words));
  put_le16(p + 26, static_cast<uint16_t>(t.column_count));
  put_le32(p + 28, static_cast<uint32_t>(t.row_count));
  put_le32(p + 32, static_cast<uint32_t>(t.first_row));
  put_le32(p + 36, static_cast<uint32_t>(t.last_row));
  put_le16(p + 40, static_cast<uint16_t>(t.first_column));
}

TableEntry decode_table_entry(const uint8_t* p) {
  TableEntry t;
  std::memcpy(t.name, p, 8);
  scramble_name(t.read_password, p + 8);
  scramble_name(t.modify_password, p + 16);
  t.row_words = get_le16(p + 24);
  t.column_count = get_le16(p + 26);
  t.row_count = get_le32(p + 28);
  t.first_row = get_le32(p + 32);
  t.last_row = get_le32(p + 36);
  t.first_column = get_le16(p + 40);
  return t;
}

void encode_column_entry(const ColumnEntry& c, uint8_t* p) {
  std::memcpy(p, c.name, 8);
  put_le16(p + 8, static_cast<uint16_t>(c.position));
  put_le16(p + 10, static_cast<uint16_t>(c.type));
  put_le16(p + 12, static_cast<uint16_t>(c.length));
  put_le32(p + 14, static_cast<uint32_t>(c.index_root));
}

ColumnEntry decode_column_entry(const uint8_t* p) {
  ColumnEntry c;
  std::memcpy(c.name, p, 8);
  c.position = get_le16(p + 8);
  c.type = get_le16(p + 10);
  c.length = get_le16(p + 12);
  c.index_root = get_le32(p + 14);
  return c;
}

void encode_kind2_header(const Kind2Header& h, uint8_t* a) {
  put_le16(a, static_cast<uint16_t>(h.file2_size));
  put_le16(a + 4, static_cast<uint16_t>(h.file3_pages));
  scramble_name(a + 10, h.owner);
  put_le16(a + 18, static_cast<uint16_t>(h.year_column));
  put_le16(a + 20, static_cast<uint16_t>(h.month_column));
  put_le16(a + 22, static_cast<uint16_t>(h.day_column));
  put_le16(a + 984, static_cast<uint16_t>(h.table_count));
  put_le16(a + 1706, static_cast<uint16_t>(h.column_count));
  put_le16(a + 1708, static_cast<uint16_t>(h.year_form));
  put_le16(a + 1710, static_cast<uint16_t>(h.month_form));
}

void decode_kind2_sizes(const uint8_t* a, int16_t* file2_size, int16_t* file3_pages) {
  *file2_size = get_le16(a);
  *file3_pages = get_le16(a + 4);
}

Kind2Header decode_kind2_header(const uint8_t* a) {
  Kind2Header h;
  decode_kind2_sizes(a, &h.file2_size, &h.file3_pages);
  scramble_name(h.owner, a + 10);
  h.year_column = get_le16(a + 18);
  h.month_column = get_le16(a + 20);
  h.day_column = get_le16(a + 22);
  h.table_count = get_le16(a + 984);
  h.column_count = get_le16(a + 1706);
  h.year_form = get_le16(a + 1708);
  h.month_form = get_le16(a + 1710);
  return h;
}

void encode_kind2_table(const TableEntry& t, int i, uint8_t* a) {
  std::memcpy(a + 24 + 8 * i, t.name, 8);
  scramble_name(a + 344 + 8 * i, t.read_password);
  scramble_name(a + 664 + 8 * i, t.modify_password);
  put_le16(a + 986 + 2 * i, static_cast<uint16_t>(t.row_words));
  put_le16(a + 1066 + 2 * i, static_cast<uint16_t>(t.column_count));
  put_le32(a + 1146 + 4 * i, static_cast<uint32_t>(t.row_count));
  put_le32(a + 1306 + 4 * i, static_cast<uint32_t>(t.first_row));
  put_le32(a + 1466 + 4 * i, static_cast<uint32_t>(t.last_row));
  put_le16(a + 1626 + 2 * i, static_cast<uint16_t>(t.first_column));
}

TableEntry decode_kind2_table(const uint8_t* a, int i) {
  TableEntry t;
  std::memcpy(t.name, a + 24 + 8 * i, 8);
  scramble_name(t.read_password, a + 344 + 8 * i);
  scramble_name(t.modify_password, a + 664 + 8 * i);
  t.row_words = get_le16(a + 986 + 2 * i);
  t.column_count = get_le16(a + 1066 + 2 * i);
  t.row_count = get_le32(a + 1146 + 4 * i);
  t.first_row = get_le32(a + 1306 + 4 * i);
  t.last_row = get_le32(a + 1466 + 4 * i);
  t.first_column = get_le16(a + 1626 + 2 * i);
  return t;
}

void encode_kind2_column(const ColumnEntry& c, int i, uint8_t* b, uint8_t* block_c) {
  std::memcpy(b + 8 * i, c.name, 8);
  put_le16(block_c + 2 * i, static_cast<uint16_t>(c.position));
  put_le16(block_c + 800 + 2 * i, static_cast<uint16_t>(c.type));
  put_le16(block_c + 1600 + 2 * i, static_cast<uint16_t>(c.length));
  put_le16(block_c + 2400 + 2 * i, static_cast<uint16_t>(c.index_root));
}

ColumnEntry decode_kind2_column(const uint8_t* b, const uint8_t* block_c, int i) {
  ColumnEntry c;
  std::memcpy(c.name, b + 8 * i, 8);
  c.position = get_le16(block_c + 2 * i);
  c.type = get_le16(block_c + 800 + 2 * i);
  c.length = get_le16(block_c + 1600 + 2 * i);
  c.index_root = get_le16(block_c + 2400 + 2 * i);
  return c;
}

}  // namespace dblib
