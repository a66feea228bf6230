// tools/vqbuild/row_encoder.h: table layout and rows in their stored form.
// layout_table() gives every column its position (one-based words, in column order, each column
// advancing by its stored width / 2) and the table its row word (fixed words, or 2047 + n for n
// NOTE columns). RowEncoder turns the texts of one row into the row's stored bytes with the
// library's own text_to_value(), under the settings of the database being built
// (conversion_settings()), which it passes to every conversion; the library's own current
// settings are never touched.
// Guarantees: a row never exceeds what the reader's window holds (4096 data bytes for kind 1, one
// 1536-byte block for kind 2); every value that cannot be stored is an error naming the value.
#ifndef VESPRA_TOOLS_VQBUILD_ROW_ENCODER_H
#define VESPRA_TOOLS_VQBUILD_ROW_ENCODER_H

#include <cstdint>
#include <string>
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

class RowEncoder {
 public:
  // settings must outlive the encoder.
  RowEncoder(const TableSpec& table, int kind, const LibSettings& settings)
      : table_(table), kind_(kind), settings_(settings) {}
  // Appends one row to *rows. values may be fewer than the columns (the rest are null).
  // Throws BuildError(line, "<where>value K (NAME): ...") where is prefixes the message.
  void encode(const std::vector<ValueText>& values, size_t value_count, bool deleted, int line,
              const std::string& where, EncodedRows* rows);

 private:
  void encode_value(const ColumnSpec& c, const ValueText* v, size_t index, int line,
                    const std::string& where);

  const TableSpec& table_;
  int kind_;
  const LibSettings& settings_;
  std::vector<uint8_t> row_;     // the row being built
  std::vector<uint8_t> note_;    // conversion area of one NOTE value
  std::string text_;             // NUL-terminated copy of a value
};

// Appends a row of already stored bytes (system tables build their rows themselves).
void append_stored_row(const std::vector<uint8_t>& data, bool deleted, EncodedRows* rows);

#endif  // VESPRA_TOOLS_VQBUILD_ROW_ENCODER_H
