// dictionary/computed_columns.cpp: finding and decoding a computed column's expression.
#include "dictionary/computed_columns.h"

#include <algorithm>

#include "dictionary/names.h"

namespace {

constexpr int kOperandEntryBytes = 14;

struct RowView {
  const uint8_t* bytes;
  int length;
  bool has(long offset, long count) const {
    return offset >= 0 && count >= 0 && offset + count <= length;
  }
};

ComputedOperand operand_at(const RowView& row, long entry_offset) {
  const char* name = reinterpret_cast<const char*>(row.bytes + entry_offset);
  int last = 0;  // the first character is kept whatever it is
  for (int i = kNameChars - 1; i >= 1; --i) {
    if (name[i] != ' ') {
      last = i;
      break;
    }
  }
  ComputedOperand operand;
  operand.name.assign(name, static_cast<size_t>(last + 1));
  operand.name.resize(std::min(operand.name.size(), operand.name.find('\0')));  // a NUL ends the name early
  operand.quoted = row_word(row.bytes, static_cast<int>(entry_offset) + 8) > 0;
  return operand;
}

std::string operand_text(const ComputedOperand& operand) {
  return operand.quoted ? "'" + operand.name + "'" : "." + operand.name;
}

}  // namespace

std::string decode_computed_expression(const uint8_t* bytes, int row_bytes) {
  return decode_computed(bytes, row_bytes).text;
}

ComputedExpression decode_computed(const uint8_t* bytes, int row_bytes) {
  RowView row{bytes, row_bytes};
  ComputedExpression result;
  std::string& out = result.text;
  if (!row.has(24, 2) || !row.has(28, 2)) return result;
  const long e = row_word(bytes, 24);
  const long p = row_word(bytes, 28);
  if (!row.has(2 * p - 2, 2)) return result;
  const long n = row_word(bytes, static_cast<int>(2 * p - 2));
  auto word_at = [&](long i, int16_t* w) {
    long offset = 2 * p + 2 * i;
    if (!row.has(offset, 2)) return false;
    *w = row_word(bytes, static_cast<int>(offset));
    return true;
  };
  long i = 0;
  while (i < n) {
    int16_t m = 0;
    if (!word_at(i, &m)) break;
    if (m > 0) {
      ++i;
      long start = 2 * p + 2 * i;
      if (!row.has(start, m)) break;
      for (int c = 0; c < m && bytes[start + c] != '\0'; ++c) out += static_cast<char>(bytes[start + c]);
      i += (m + 1) / 2 - 1;
    }
    ++i;
    if (i >= n) break;
    int16_t k = 0;
    if (!word_at(i, &k)) break;
    long entry = k <= 1 ? 1 : k;
    long entry_offset = 2 * e + kOperandEntryBytes * (entry - 1);
    if (!row.has(entry_offset, 10)) break;
    result.operands.push_back(operand_at(row, entry_offset));
    out += operand_text(result.operands.back());
    ++i;
  }
  return result;
}

NameRows compcols_name_rows(DbHandle* db) {
  return load_name_rows(db, "COMPCOLS", {{"EXPREL", 0}, {"EXPATT", 8}});
}

namespace {

// The expression of the first selected row, when that row names the table and column exactly.
std::string expression_of(const std::vector<uint8_t>& row, int length, const std::string& table,
                          const std::string& column) {
  if (same8(row.data(), pad8(trim_name(table.c_str())).data()) &&
      same8(row.data() + 8, pad8(trim_name(column.c_str())).data()))
    return decode_computed_expression(row.data(), length);
  return std::string();
}

}  // namespace

std::string computed_expression(DbHandle* db, const std::string& table, const std::string& column,
                                const NameRows* compcols) {
  std::string table_value, column_value;
  if (!where_value(db, table, &table_value) || !where_value(db, column, &column_value))
    return std::string();
  if (const std::vector<size_t>* selected = compcols ? rows_named(*compcols, {table, column}) : nullptr) {
    if (selected->empty()) return std::string();
    const StoredRow& row = compcols->rows[(*selected)[0]];
    return expression_of(row.bytes, row.length, table, column);
  }
  TableCursor* cursor = open_system_table(db, "COMPCOLS");
  if (cursor == nullptr) return std::string();
  std::string out;
  std::string clause =
      where_clause(db, {"EXPREL", "EQ", table_value, "AND", "EXPATT", "EQ", column_value});
  int16_t code = 0;
  Vqwhere(cursor, clause.c_str());
  Vqstatus(&code);
  if (code == 0) {
    const char* raw = Vqnextrow(cursor);
    if (raw != nullptr) {
      int length = 0;
      std::vector<uint8_t> row = copy_row(cursor, raw, &length);
      out = expression_of(row, length, table, column);
    }
  }
  Vqclosetable(cursor);
  return out;
}
