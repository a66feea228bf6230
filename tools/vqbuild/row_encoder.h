// tools/vqbuild/row_encoder.h: table layout and rows in their stored form.
// layout_table() gives every column its position (one-based words, in column order, each column
// advancing by its stored width / 2) and the table its row word (fixed words, or 2047 + n for n
// NOTE columns). RowEncoder turns the texts of one row into the row's stored bytes with the
// library's own text_to_value(), under the settings of the database being built
// (conversion_settings()), which it passes to every conversion; the library's own current
// settings are never touched. A DATE or TIME written in ISO 8601 form (as an export writes it)
// is read in that form, by the same conversion under ISO pictures; any other text by the
// database's own picture.
// Guarantees: a row never exceeds what the reader's window holds (4096 data bytes for kind 1, one
// 1536-byte block for kind 2); every value that cannot be stored is an error naming the value.
#ifndef VESPRA_TOOLS_VQBUILD_ROW_ENCODER_H
#define VESPRA_TOOLS_VQBUILD_ROW_ENCODER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dblib/dblib.h"
#include "tools/vqbuild/model.h"

constexpr int kMaxRowBytesKind1 = 4096;
constexpr int kMaxRowBytesKind2 = 1536 - 6;

// Bytes a value of the type takes in a row (TEXT: the length rounded up to even, at least 4).
int value_width(int type, int length);

// Lays out the columns of a table (not a view) and checks the fixed part fits a row. Throws.
void layout_table(TableSpec* table, int kind);

// The settings the database's values are converted under: its pictures, special characters,
// null text and currency, '.' and ',' as decimal and thousands characters.
LibSettings conversion_settings(const DatabaseSpec& db);

// One value of a row: its text (borrowed) and whether it was quoted.
struct FieldView {
  std::string_view text;
  bool quoted = false;
};

// Where the values of a row came from, for messages: a row line (file empty) or a line of a CSV
// file. An empty unquoted field of a CSV file is null in every column, a NOTE column included
// (on a row line an empty NOTE value is an empty note).
struct RowSource {
  std::string_view file;
  int csv_line = 0;
};

// Where the rows of a table go as they are made: into memory, or straight into File 2.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void add_row(const std::vector<uint8_t>& data, bool deleted) = 0;
};

class RowEncoder {
 public:
  // settings must outlive the encoder.
  RowEncoder(const TableSpec& table, int kind, const LibSettings& settings);
  // Makes one row in its stored form; the bytes stay valid until the next call. values may be
  // fewer than the columns (the rest are null). Throws BuildError(line, "[FILE line N: ]value K
  // (NAME): ...").
  const std::vector<uint8_t>& encode(const FieldView* values, size_t value_count, int line,
                                     const RowSource& source);
  // The same for the values of a row line.
  const std::vector<uint8_t>& encode(const std::vector<ValueText>& values, int line);

 private:
  void encode_value(const ColumnSpec& c, const FieldView* v, size_t index, int line, const RowSource& source);
  [[noreturn]] void fail(int line, const RowSource& source, const std::string& what) const;

  const TableSpec& table_;
  int kind_;
  const LibSettings& settings_;
  LibSettings iso_settings_;     // the settings with ISO 8601 pictures (YYYY-MM-DD, HH:MM:SS)
  std::vector<uint8_t> blank_row_;  // zeros, with the areas of TEXT columns blank
  std::vector<uint8_t> row_;     // the row being built
  std::vector<uint8_t> note_;    // conversion area of one NOTE value
  std::string text_;             // NUL-terminated copy of a value
  std::vector<FieldView> views_;
};

// Whether a text has the form of an ISO 8601 date ([-]YYYY-MM-DD, as the export writes a date)
// or time (HH:MM:SS); such a text is read as that, whatever the database's own picture.
bool is_iso_date(std::string_view text);
bool is_iso_time(std::string_view text);

// Appends a row of already stored bytes (system tables build their rows themselves).
void append_stored_row(const std::vector<uint8_t>& data, bool deleted, EncodedRows* rows);

#endif  // VESPRA_TOOLS_VQBUILD_ROW_ENCODER_H
