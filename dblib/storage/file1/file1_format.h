// dblib/storage/file1/file1_format.h: the bytes of File 1, the dictionary file, as the library
// reads them and the database builder (tools/vqbuild) writes them: one owner for each offset.
// Plain records as the file holds them, each with an encode and a decode that are each other's
// inverse; nothing here reads or writes a file, and nothing checks a value (the readers check
// what they decode before they use it).
//
// Kind 1, little-endian. Header, bytes 0-55 (section 0):
//    0 int16      signature, -201
//    2 8 x int16  section offsets, one-based (a section at byte n has offset n + 1)
//   18 8 x int16  section lengths in bytes
//   34 8 bytes    owner name, scrambled
//   42 int32      File 2 end
//   46 int32      File 3 size in bytes
//   50 int16      number of tables
//   52 int16      number of columns
//   54 int16      2048
// Bytes 56-135 are the table lock bytes and byte 136 the open lock byte: locked, never read.
// The sections as the writer lays them out (lay_out_sections()): 0 at 1 (56 bytes), 1 at 138
// (960 bytes of lock counters), 2 at 1098 (120 bytes of stored settings), 3 at 1218 (empty),
// 4 the per-table extension array, 5 the per-column extension array, 6 the table directory
// (42-byte entries), 7 the column directory (18-byte entries). Readers go by the file's own
// section table.
// Stored settings, section 2 (120 bytes):
//    0 4 x int16  option words        8 float32  compare tolerance     12 6 x int16  special chars
//   24 4 chars    null text          28 30 chars date picture          58 3 x int16  day, month,
//   64 20 chars   time picture       84 3 x int16 hour, minute, second                year pos
//   90 4 chars    currency symbol    94 4 x int16 currency words      102 int16  stored option
//  104 int16      2048              106 14 bytes  (kept as read)
// Table directory entry (42 bytes): 0 name (8 chars, blank-padded), 8 read password and 16
// modify password (8 bytes each, scrambled), 24 int16 row length in words (2047 + n: n NOTE
// columns), 26 int16 columns, 28 int32 rows, 32 int32 first row, 36 int32 last row, 40 int16
// first column (one-based).
// Column directory entry (18 bytes): 0 name, 8 int16 position (one-based, in words), 10 int16
// type, 12 int16 length, 14 int32 index root page.
//
// Kind 2: three blocks of 3200 bytes. Block A:
//      0 int16        File 2 size          4 int16   File 3 size in pages
//     10 8 bytes      owner, scrambled
//     18/20/22 int16  character column (1, 4 or 7) of year, month and day in the date picture
//     24 40 x 8       table names          344 / 664  40 x 8  read / modify passwords, scrambled
//    984 int16        number of tables (at most 40)
//    986 40 x int16   row words            1066 40 x int16  column counts
//   1146 40 x int32   row counts           1306 / 1466  40 x int32  first / last row addresses
//   1626 40 x int16   first column, one-based
//   1706 int16        number of columns (at most 400)
//   1708 int16        year form: 2 two digits, else four     1710 int16  month form: 2 digits
// Block B: 400 column names of 8 bytes. Block C: 400 x int16 each at 0 position, 800 type, 1600
// length, 2400 index root page.
#ifndef VESPRA_DBLIB_STORAGE_FILE1_FILE1_FORMAT_H
#define VESPRA_DBLIB_STORAGE_FILE1_FILE1_FORMAT_H

#include <cstdint>

namespace dblib {

constexpr int16_t kHeaderSignature = -201;
constexpr int16_t kHeaderMarker = 2048;
constexpr int kHeaderBytes = 56;
constexpr int kLockImageBytes = 960;
constexpr int kSettingsBytes = 120;
constexpr int kTableRecordBytes = 42;
constexpr int kColumnRecordBytes = 18;
constexpr int kFile1BlockBytes = 3200;
// The directories' limits: kind 1 (80 table lock bytes), kind 2 (block A's arrays).
constexpr int kMaxTables = 80;
constexpr int kMaxColumns = 800;
constexpr int kMaxTablesKind2 = 40;
constexpr int kMaxColumnsKind2 = 400;
// Where the writer puts sections 1, 2 and 3 (one-based offsets): behind the header and the 81
// lock bytes, the lock counters, then the settings.
constexpr int kSection1Offset = 138;
constexpr int kSection2Offset = kSection1Offset + kLockImageBytes;
constexpr int kSection3Offset = kSection2Offset + kSettingsBytes;
static_assert(kSection2Offset == 1098 && kSection3Offset == 1218);

// The header of a kind-1 File 1. The owner is plain: encoding scrambles it, decoding unscrambles.
struct File1Header {
  int16_t signature;
  int16_t offset[8];   // one-based
  int16_t length[8];
  uint8_t owner[8];
  int32_t file2_end;
  int32_t file3_size;  // bytes
  int16_t table_count;
  int16_t column_count;
  int16_t marker;
};
void encode_file1_header(const File1Header& header, uint8_t* p);   // p[kHeaderBytes]
File1Header decode_file1_header(const uint8_t* p);

// The sections' offsets (one-based) and lengths as the writer lays them out.
struct SectionLayout {
  int32_t offset[8];
  int32_t length[8];
};
// For tables and columns with extension entries of the given sizes and a settings section of
// settings_bytes (kSettingsBytes, or 0 for a file without one; the sections behind it stay where
// they are).
SectionLayout lay_out_sections(int32_t tables, int32_t columns, int32_t table_ext_size,
                               int32_t column_ext_size, int32_t settings_bytes);
// True when every offset and length fits the header's 16-bit fields.
bool layout_fits(const SectionLayout& layout);

// Section 2 as stored: texts blank-padded (the null text as its four bytes), the tolerance as the
// 32-bit real the file holds.
struct StoredSettingsRecord {
  int16_t option_flags[4];
  float compare_tolerance;
  int16_t special_chars[6];
  char null_text[4];
  char date_format[30];
  int16_t day_pos, month_pos, year_pos;
  char time_format[20];
  int16_t hour_pos, minute_pos, second_pos;
  char currency_symbol[4];
  int16_t currency_words[4];
  int16_t stored_option;
  int16_t marker;
  uint8_t reserved[14];
};
// Where the stored option lies in section 2 (read_stored_option() reads it alone).
constexpr int kStoredOptionOffset = 102;
void encode_stored_settings(const StoredSettingsRecord& settings, uint8_t* p);   // p[kSettingsBytes]
StoredSettingsRecord decode_stored_settings(const uint8_t* p);

// A table of the directory, both kinds: the name as its 8 stored characters, the passwords plain
// (encoding scrambles them, decoding unscrambles).
struct TableEntry {
  char name[8];
  uint8_t read_password[8];
  uint8_t modify_password[8];
  int16_t row_words;
  int16_t column_count;
  int32_t row_count;
  int32_t first_row;
  int32_t last_row;
  int16_t first_column;
};
// A column of the directory, both kinds (kind 2 stores the index root in 16 bits: decoding
// sign-extends it).
struct ColumnEntry {
  char name[8];
  int16_t position;
  int16_t type;
  int16_t length;
  int32_t index_root;
};
// Kind 1: one 42-byte (18-byte) directory entry.
void encode_table_entry(const TableEntry& table, uint8_t* p);
TableEntry decode_table_entry(const uint8_t* p);
void encode_column_entry(const ColumnEntry& column, uint8_t* p);
ColumnEntry decode_column_entry(const uint8_t* p);

// Kind 2: block A's own fields (the owner plain, as in File1Header).
struct Kind2Header {
  int16_t file2_size;
  int16_t file3_pages;
  uint8_t owner[8];
  int16_t year_column, month_column, day_column;   // character columns 1, 4 or 7
  int16_t table_count;
  int16_t column_count;
  int16_t year_form;    // 2: two digits
  int16_t month_form;   // 2: digits
};
void encode_kind2_header(const Kind2Header& header, uint8_t* block_a);
Kind2Header decode_kind2_header(const uint8_t* block_a);
// Block A's first kKind2SizesBytes bytes alone: the sizes of File 2 and File 3.
constexpr int kKind2SizesBytes = 6;
void decode_kind2_sizes(const uint8_t* block_a, int16_t* file2_size, int16_t* file3_pages);
// Table i (from 0, below 40) in block A; column i (from 0, below 400) in blocks B and C.
void encode_kind2_table(const TableEntry& table, int i, uint8_t* block_a);
TableEntry decode_kind2_table(const uint8_t* block_a, int i);
void encode_kind2_column(const ColumnEntry& column, int i, uint8_t* block_b, uint8_t* block_c);
ColumnEntry decode_kind2_column(const uint8_t* block_b, const uint8_t* block_c, int i);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_FILE1_FILE1_FORMAT_H
