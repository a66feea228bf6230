// dblib/query/index_choice.cpp: choosing a column index for a cursor's selection.
// choose_index() takes the conditions that must hold for the whole clause to hold, keeps those on
// indexed columns, and picks the first equality with a value (EQ, or NE under an odd number of
// NOTs), else the first null test (FAILS, or EXISTS under an odd number of NOTs). The key's rows
// then become the cursor's candidates (storage's follow_index_key()), in the order of the key's
// duplicate chain; every candidate is still tested against the whole clause by Vqnextrow().
// The index is only an accelerator, so a condition is taken only when one key look-up finds every
// row that can satisfy it:
//   - not for wildcard values, DATE or TIME patterns, CONTAINS, SOUNDS-LIKE or IN;
//   - not for REAL or DOUBLE while the compare tolerance is not 0, nor for a zero of either
//     (+0 and -0 are equal but stored differently);
//   - not for kind-2 DATE values (years 88 and 1988 are equal but stored differently);
//   - not for a TEXT or NOTE value that reads as the null text (it also matches null rows);
//   - null look-ups only for columns whose rows keep the null value in their own bytes (never
//     NOTE, whose damaged offsets read as null too) and only when the null key is not the end
//     marker of the database's kind.
// A key whose index cannot answer soundly (a damaged tree or chain) leaves the cursor on its row
// chain, so a broken index never changes an answer.
#include "dblib/query/index_choice.h"

#include <cstring>
#include <vector>

#include "dblib/base/frame.h"
#include "dblib/base/values.h"
#include "dblib/query/where_candidates.h"
#include "dblib/query/where_program.h"
#include "dblib/storage/files/db_files.h"
#include "dblib/storage/index/index_key.h"
#include "dblib/storage/index/index_scan.h"

namespace dblib {

namespace {

// The one-based column number of a column of the directory, or 0.
int column_number(const DbHandle* db, const ColumnDef* column) {
  if (column == nullptr || db->columns == nullptr) return 0;
  for (int i = 0; i < db->column_count; ++i)
    if (&db->columns[i] == column) return i + 1;
  return 0;
}

bool is_zero(const WhereOperand* value, int type) {
  if (value->value == nullptr || value->length < stored_width(type, 0)) return false;
  if (type == kTypeReal) {
    float f;
    std::memcpy(&f, value->value, 4);
    return f == 0.0f;
  }
  double d;
  std::memcpy(&d, value->value, 8);
  return d == 0.0;
}

// True when the rows equal to this value are exactly rows whose key equals the value's key.
bool equality_is_keyed(const DbHandle* db, const ColumnDef* column, const WhereOperand* value) {
  int type = abs_type(column->type);
  if (value->kind != kOperandValue || value->wildcard) return false;
  if (value->is_null) return false;  // the null look-up has its own rule
  switch (type) {
    case kTypeText:
    case kTypeNote:
      return !reads_as_null_text(value->value, value->length);
    case kTypeReal:
    case kTypeDouble:
      return lib_settings.compare_tolerance == 0.0 && !is_zero(value, type);
    case kTypeDate:
      return db->kind != kDbKindVqs;
    case kTypeInteger:
    case kTypeTime:
    case kTypeDollar:
      return value->value != nullptr && value->length >= stored_width(type, 0);
    default:
      return false;
  }
}

// The key of a null value in this database, or false when a null look-up cannot be trusted for the
// column.
bool null_key(const DbHandle* db, const ColumnDef* column, uint32_t* key) {
  int type = abs_type(column->type);
  if (type == kTypeNote || type < kTypeInteger || type > kTypeDouble) return false;
  int width = stored_width(type, 0);
  if (column->length < width) return false;  // such values always read as null
  uint8_t null_bytes[8];
  std::memset(null_bytes, 0, sizeof null_bytes);
  set_null_value(null_bytes);
  *key = make_index_key(db->kind, null_bytes, width, type, column->length);
  return *key != index_end_marker(db->kind);
}

// The key of a value operand for the column: TEXT and NOTE values are blank-padded to the
// column's length, so the key covers the same characters as the keys of the rows.
uint32_t value_key(const DbHandle* db, const ColumnDef* column, const WhereOperand* value) {
  int type = abs_type(column->type);
  if (type == kTypeText || type == kTypeNote) {
    size_t n = static_cast<size_t>(value->length > 0 ? value->length : 0);
    size_t width = n;
    if (column->length > 0 && static_cast<size_t>(column->length) > width) width = column->length;
    if (width < 4) width = 4;
    std::vector<uint8_t> text(width, ' ');
    if (n > 0) std::memcpy(text.data(), value->value, n);
    return make_index_key(db->kind, text.data(), static_cast<int>(width), type, column->length);
  }
  uint8_t bytes[8];
  std::memset(bytes, 0, sizeof bytes);
  int width = stored_width(type, 0);
  std::memcpy(bytes, value->value, static_cast<size_t>(width));
  return make_index_key(db->kind, bytes, width, type, column->length);
}

struct IndexChoice {
  int column_no = 0;
  uint32_t key = 0;
};

bool indexed_column(const DbHandle* db, const WhereCandidate& c, int* column_no) {
  if (c.left == nullptr || c.left->kind != kOperandColumn || c.left->column == nullptr)
    return false;
  *column_no = column_number(db, c.left->column);
  return *column_no != 0 && c.left->column->index_root > 0;
}

bool choose_condition(const DbHandle* db, const WhereCandidate* cands, int count,
                      IndexChoice* choice) {
  for (int i = 0; i < count; ++i) {
    const WhereCandidate& c = cands[i];
    bool equality = (c.op == kOpEq && !c.negated) || (c.op == kOpNe && c.negated);
    int column_no = 0;
    if (!equality || !c.right_is_value || !indexed_column(db, c, &column_no)) continue;
    const ColumnDef* column = c.left->column;
    if (c.right->is_null && !c.right->wildcard) {
      // The same rows as a null test of the column.
      if (!null_key(db, column, &choice->key)) continue;
    } else if (equality_is_keyed(db, column, c.right)) {
      choice->key = value_key(db, column, c.right);
    } else {
      continue;
    }
    choice->column_no = column_no;
    return true;
  }
  for (int i = 0; i < count; ++i) {
    const WhereCandidate& c = cands[i];
    bool null_test = (c.op == kOpFails && !c.negated) || (c.op == kOpExists && c.negated);
    int column_no = 0;
    if (!null_test || !indexed_column(db, c, &column_no)) continue;
    if (!null_key(db, c.left->column, &choice->key)) continue;
    choice->column_no = column_no;
    return true;
  }
  return false;
}

}  // namespace

int choose_index(TableCursor* cursor) {
  if (cursor == nullptr) return 1;
  clear_index_scan(cursor);
  DbHandle* db = cursor->db;
  const WhereProgram* program = cursor->where;
  // Read-only databases are read along the row chain; nothing to look up.
  if (db == nullptr || db->cache == nullptr || program == nullptr ||
      db->open_mode == kOpenModeReadOnly)
    return 1;

  WhereCandidate cands[kMaxWhereCandidates];
  int count = where_candidates(program, cands, kMaxWhereCandidates);
  IndexChoice choice;
  if (!choose_condition(db, cands, count, &choice)) return 1;
  follow_index_key(cursor, choice.column_no, choice.key);
  return 1;
}

}  // namespace dblib
