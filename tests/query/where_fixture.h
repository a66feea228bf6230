// tests/query/where_fixture.h: a table built in memory for WHERE clause tests.
// A DbHandle with one table and its columns, a cursor over it, and one row whose values are
// written with the library's own text conversion, so clauses can be compiled and evaluated
// without any database files.
#ifndef VESPRA_TESTS_WHERE_WHERE_FIXTURE_H
#define VESPRA_TESTS_WHERE_WHERE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "dblib/query/selection.h"
#include "dblib/query/vqwhere.h"
#include "dblib/base/values.h"
#include "dblib/query/where_eval.h"
#include "dblib/query/where_program.h"

using namespace dblib;

struct ColumnSpec {
  const char* name;
  int type;
  int length;   // TEXT: declared characters; others: ignored
};

class WhereTable {
 public:
  explicit WhereTable(const std::vector<ColumnSpec>& columns_wanted, int kind = kDbKindVqf) {
    Vqstart();
    db_.kind = static_cast<int16_t>(kind);
    default_db_settings(&db_.settings);
    int position = 1;
    for (const ColumnSpec& s : columns_wanted) {
      ColumnDef c{};
      std::strncpy(c.name, s.name, 8);
      c.type = static_cast<int16_t>(s.type);
      c.position = static_cast<int16_t>(position);
      c.length = static_cast<int16_t>(s.type == kTypeText ? s.length : stored_width(s.type, 0));
      position += stored_width(s.type, s.length) / 2;
      columns_.push_back(c);
    }
    fixed_bytes_ = 2 * (position - 1);
    std::strcpy(table_.name, "T");
    table_.column_count = static_cast<int16_t>(columns_.size());
    table_.first_column = 1;
    table_.row_count = 5;
    db_.tables = &table_;
    db_.columns = columns_.data();
    db_.table_count = 1;
    db_.column_count = static_cast<int16_t>(columns_.size());
    std::memcpy(cursor_.table_name, "T       ", 8);
    cursor_.db = &db_;
    cursor_.table = &table_;
    clear_row();
  }
  ~WhereTable() { free_where(cursor_.where); }
  WhereTable(const WhereTable&) = delete;
  WhereTable& operator=(const WhereTable&) = delete;

  // Every value null (every NOTE empty).
  void clear_row() {
    row_.assign(static_cast<size_t>(fixed_bytes_), 0);
    notes_.clear();
    for (const ColumnDef& c : columns_) {
      uint8_t* at = row_.data() + 2 * c.position - 2;
      if (c.type == kTypeNote)
        std::memset(at, 0, 4);
      else
        set_null_value(at);
    }
  }

  // Writes a value given as text, converted as the library converts text.
  void set(const char* column, const std::string& text) {
    const ColumnDef* c = column_named(column);
    ASSERT_NE(c, nullptr) << column;
    if (c->type == kTypeNote) {
      set_note(c, text);
      return;
    }
    uint8_t out[300];
    std::memset(out, 0, sizeof out);
    int length = c->type == kTypeText ? c->length : static_cast<int>(text.size());
    ASSERT_EQ(text_to_value(db_.kind, text.c_str(), out, c->type, &length), 0)
        << column << " = " << text;
    std::memcpy(row_.data() + 2 * c->position - 2, out,
                static_cast<size_t>(stored_width(c->type, c->length)));
  }
  void set_null(const char* column) { set_null_value(row_.data() + 2 * column_named(column)->position - 2); }
  // The bytes of a column's value in the row, to be written as they are.
  uint8_t* value_bytes(const char* column) { return row_.data() + 2 * column_named(column)->position - 2; }
  std::vector<uint8_t>& row() { return row_; }

  // Compiles a clause through Vqwhere; returns the status it leaves.
  int16_t where(const std::string& clause) {
    compile_where_clause(&cursor_, clause.c_str());
    return lib_status;
  }
  // Evaluates the compiled clause for the current row.
  bool passes() { return eval_row(cursor_.where, row_.data(), static_cast<int>(row_.size())) == 1; }
  int accepts() {
    return selection_accepts(&cursor_, row_.data(), static_cast<int>(row_.size()));
  }

  WhereProgram* program() { return cursor_.where; }
  TableCursor* cursor() { return &cursor_; }
  DbHandle* db() { return &db_; }
  TableDef* table() { return &table_; }

  // The cells as text: T<n> (test), S<n> (stored), NOT, AND, OR.
  std::string cells() const {
    std::string out;
    const WhereProgram* p = cursor_.where;
    if (p == nullptr) return "<none>";
    for (int32_t i = 0; i < p->cell_count; ++i) {
      if (!out.empty()) out += ' ';
      const WhereCell& c = p->cells[i];
      switch (c.op) {
        case kCellNot: out += "NOT"; break;
        case kCellAnd: out += "AND"; break;
        case kCellOr: out += "OR"; break;
        case kCellTest: out += "T" + std::to_string(c.arg); break;
        case kCellStored: out += "S" + std::to_string(c.arg); break;
        default: out += "?"; break;
      }
    }
    return out;
  }

 private:
  const ColumnDef* column_named(const char* name) const {
    for (const ColumnDef& c : columns_)
      if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
  }
  void set_note(const ColumnDef* c, const std::string& text) {
    // The note's text goes behind the fixed part of the row (and behind earlier notes).
    size_t at = row_.size();
    if (at % 2) row_.push_back(' '), ++at;
    row_.insert(row_.end(), text.begin(), text.end());
    uint8_t* slot = row_.data() + 2 * c->position - 2;
    uint16_t word = static_cast<uint16_t>(at / 2 + 1);
    uint16_t bytes = static_cast<uint16_t>(text.size());
    slot[0] = static_cast<uint8_t>(word);
    slot[1] = static_cast<uint8_t>(word >> 8);
    slot[2] = static_cast<uint8_t>(bytes);
    slot[3] = static_cast<uint8_t>(bytes >> 8);
  }

  DbHandle db_{};
  TableDef table_{};
  std::vector<ColumnDef> columns_;
  TableCursor cursor_{};
  std::vector<uint8_t> row_;
  std::vector<std::string> notes_;
  int fixed_bytes_ = 0;
};

#endif  // VESPRA_TESTS_WHERE_WHERE_FIXTURE_H
