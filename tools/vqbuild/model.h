// tools/vqbuild/model.h: a database as the description states it, before any file is laid out.
// The parser fills it; the system-table helpers add their tables to it; the row encoder turns its
// row texts into stored rows; the file writers lay it out. Every item keeps the line it came from
// so that later errors can still name the line.
#ifndef VESPRA_TOOLS_VQBUILD_MODEL_H
#define VESPRA_TOOLS_VQBUILD_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

// One value of a row as written: the text and whether it was quoted.
struct ValueText {
  std::string text;
  bool quoted = false;
};

struct RowText {
  int line = 0;
  bool deleted = false;
  std::vector<ValueText> values;
};

struct ImportSpec {
  int line = 0;
  std::string path;          // as written; resolved against the description's directory
  bool header = false;       // first CSV line names the columns
  bool deleted = false;      // every imported row is a deleted row
};

// A table's rows and imports in the order written.
struct RowItem {
  bool is_import = false;
  RowText row;
  ImportSpec import;
};

struct ColumnSpec {
  std::string name;
  int type = 0;              // 1-8
  int length = 0;            // declared length (TEXT), else the stored width
  bool indexed = false;
  int index_entries = 0;     // entries per index page; 0 = the full 42
  bool index_self_pointer = false;  // fault: the root's first entry points to the root
  int line = 0;
  // Laid out by the builder:
  int16_t position = 0;      // one-based, in 16-bit words
  int32_t index_root = 0;
};

// Rows in their stored form: row r's data is bytes[start[r] .. start[r] + length[r]).
struct EncodedRows {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> start;
  std::vector<uint16_t> length;
  std::vector<uint8_t> deleted;
  size_t count() const { return start.size(); }
};

struct TableSpec {
  std::string name;
  std::string read_password = "NONE";
  std::string modify_password = "NONE";
  std::vector<ColumnSpec> columns;
  std::vector<RowItem> items;
  std::vector<int> placement;        // file order of rows (1-based row numbers); empty = as written
  bool placement_reverse = false;
  int placement_line = 0;
  bool has_row_count = false;
  int32_t row_count = 0;             // stored row count when has_row_count
  bool is_view = false;
  bool is_system = false;
  int line = 0;
  // Laid out by the builder:
  int16_t row_words = 0;             // TableDef word: fixed words, or 2047 + NOTE columns
  int fixed_bytes = 0;               // bytes of the fixed part of a row
  int note_columns = 0;
  EncodedRows rows;
  std::vector<int32_t> addresses;    // File 2 address of each row, in chain order
  int32_t first_row = 0, last_row = 0;
};

// A fault applied after the files are laid out.
struct FaultSpec {
  enum Kind { kSignature, kTruncate, kSection, kFirstRow, kNext, kNote, kIndexLoop, kPoke };
  Kind kind = kSignature;
  int line = 0;
  int file = 0;              // 1-3 for truncate and poke
  int section = 0;
  bool set_offset = false, set_length = false;
  int32_t offset = 0, length = 0;
  std::string table, column;
  int row = 0;               // 1-based row of the table, deleted rows included
  bool target_is_row = false;
  int target_row = 0;        // "row K": the address of row K
  int32_t value = 0;         // signature, address, byte count, NOTE word offset
  int32_t value2 = 0;        // NOTE length
  std::vector<uint8_t> bytes;
};

struct SettingsSpec {
  bool absent = false;
  int16_t option_flags[4] = {0, 0, 0, 0};
  float compare_tolerance = 0.0f;
  char special_chars[6] = {' ', ',', '$', ';', '"', '+'};
  char null_text[4] = {'-', '0', '-', ' '};
  std::string date_format = "MM/DD/YY";
  bool date_positions_given = false;
  int16_t day_pos = 2, month_pos = 1, year_pos = 3;
  std::string time_format = "HH:MM:SS";
  bool time_positions_given = false;
  int16_t hour_pos = 1, minute_pos = 2, second_pos = 3;
  std::string currency_symbol = "$";
  int16_t currency_words[4] = {2, 1, 0, 2};
  int16_t stored_option = 0;
};

// Definitions that become rows of the system tables.
struct ViewColumnSpec {
  std::string column;
  std::vector<std::string> tables;
  int line = 0;
};
struct ViewSpec {
  std::string name;
  std::vector<ViewColumnSpec> columns;
  std::vector<std::string> where_tokens;   // without quotes
  int line = 0;
  int where_line = 0;
};
struct ComputedSpec {
  std::string table, column, expression;
  int line = 0;
};
struct RuleCondSpec {
  int connector = 0;         // 0 and, 1 or, 2 and not, 3 or not
  std::string column, table, column2, table2, value;
  int op = 0;
  int line = 0;
};
struct RuleCloseSpec {
  std::string table, message;
  int line = 0;
};
struct RuleSpec {
  int32_t number = 0;
  std::vector<RuleCondSpec> conditions;
  std::vector<RuleCloseSpec> closings;
  int line = 0;
};
struct FormTableSpec {
  std::string table;
  int fields = 0, further = 0;
};
struct FormRawRow {
  std::string data;          // up to 45 characters
  bool continued = false;
};
struct FormSpec {
  std::string name;
  std::vector<FormTableSpec> tables;
  std::vector<FormRawRow> raw_rows;  // used instead of the generated records when not empty
  bool continued = false;
  int line = 0;
};
struct ReportSpec {
  std::string name, table;
  int line = 0;
};
struct GrantSpec {
  std::string user, table;
  int32_t level = 0;
  std::vector<std::string> columns;
  int line = 0;
};

struct DatabaseSpec {
  std::string name;
  int kind = 1;
  std::string owner = "NONE";
  SettingsSpec settings;
  int table_ext_size = 0, column_ext_size = 0;
  bool interleaved = false;
  std::string rules_table = "RULES";
  std::vector<TableSpec> tables;     // user tables and views in the order written
  std::vector<ViewSpec> views;
  std::vector<ComputedSpec> computed;
  std::vector<RuleSpec> rules;
  std::vector<FormSpec> forms;
  std::vector<ReportSpec> reports;
  bool has_password_table = false;
  std::vector<GrantSpec> grants;
  int password_table_line = 0;
  std::vector<FaultSpec> faults;
  std::string base_dir;              // CSV paths are relative to this ("" = current directory)
};

#endif  // VESPRA_TOOLS_VQBUILD_MODEL_H
