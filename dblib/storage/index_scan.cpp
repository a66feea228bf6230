// dblib/storage/index_scan.cpp: choosing a column index for a cursor's selection and walking its
// answer.
// choose_index() takes the conditions that must hold for the whole clause to hold, keeps those on
// indexed columns, and picks the first equality with a value (EQ, or NE under an odd number of
// NOTs), else the first null test (FAILS, or EXISTS under an odd number of NOTs). The key's rows
// then become the cursor's candidates, in the order of the key's duplicate chain; every candidate
// is still tested against the whole clause by Vqnextrow().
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
// Before a look-up is trusted, the whole duplicate chain of the key is walked once: a damaged
// tree or chain (bad page link, loop, failed read) and, for kind 2, an entry whose chain field is
// not a chain position leading to the entry's own first row, make the cursor walk the table's
// row chain instead, so a broken index never changes an answer. The index state belongs to the
// cursor; other cursors and sub-selects never change it.
#include "dblib/storage/index_scan.h"

#include <cstring>
#include <vector>

#include "dblib/query/frame.h"
#include "dblib/query/values.h"
#include "dblib/query/where_candidates.h"
#include "dblib/query/where_program.h"
#include "dblib/storage/index_key.h"
#include "dblib/storage/index_search.h"

namespace {

constexpr int16_t kFlagIndexChain = 0x40;  // kind 2: the index answer continues in a chain

int abs_type(int type) { return type < 0 ? -type : type; }

int fixed_width(int type) {
  switch (type) {
    case kTypeInteger: case kTypeReal: case kTypeDate: case kTypeTime: return 4;
    case kTypeDollar: case kTypeDouble: return 8;
    default: return 0;
  }
}

// The one-based column number of a column of the directory, or 0.
int column_number(const DbHandle* db, const ColumnDef* column) {
  if (column == nullptr || db->columns == nullptr) return 0;
  for (int i = 0; i < db->column_count; ++i)
    if (&db->columns[i] == column) return i + 1;
  return 0;
}

// A value of at least 3 characters whose first four read as the null text: the evaluator lets it
// match null rows as well.
bool reads_as_null_text(const WhereOperand* value) {
  if (value->length < 3 || value->value == nullptr) return false;
  char text[5] = {0, 0, 0, 0, 0};
  std::memcpy(text, value->value, static_cast<size_t>(value->length < 4 ? value->length : 4));
  return is_null_text(text);
}

bool is_zero(const WhereOperand* value, int type) {
  if (value->value == nullptr || value->length < fixed_width(type)) return false;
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
      return !reads_as_null_text(value);
    case kTypeReal:
    case kTypeDouble:
      return lib_settings.compare_tolerance == 0.0 && !is_zero(value, type);
    case kTypeDate:
      return db->kind != kDbKindVqs;
    case kTypeInteger:
    case kTypeTime:
    case kTypeDollar:
      return value->value != nullptr && value->length >= fixed_width(type);
    default:
      return false;
  }
}

// The key of a null value in this database, or false when a null look-up cannot be trusted for the
// column.
bool null_key(const DbHandle* db, const ColumnDef* column, uint32_t* key) {
  int type = abs_type(column->type);
  if (type == kTypeNote || type < kTypeInteger || type > kTypeDouble) return false;
  int width = type == kTypeText ? 4 : fixed_width(type);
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
  int width = fixed_width(type);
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

// A kind-2 chain position as the chain layout writes it: slot word offsets 1, 5, 9, ...
bool position_is_slot(int kind, int32_t pos) {
  if (kind != kDbKindVqs) return true;
  int word_offset = pos & 0xFFFF;
  return word_offset >= 1 && (word_offset - 1) % 4 == 0;
}

enum ChainCheck { kChainBroken, kChainGood };

// Walks a whole duplicate chain once; *first_live gets its first live row (0 when none).
ChainCheck check_chain(DbHandle* db, int32_t pos, int32_t* first_live) {
  *first_live = 0;
  const int64_t limit = index_chain_slot_limit(db);
  for (int64_t steps = 0; pos != 0; ++steps) {
    ChainSlot slot{};
    if (steps >= limit || !position_is_slot(db->kind, pos) || !read_chain_slot_at(db, pos, &slot))
      return kChainBroken;
    if (slot.row_address > 0 && *first_live == 0) *first_live = slot.row_address;
    pos = slot.next;
  }
  return kChainGood;
}

enum LookupOutcome { kLookupUnusable, kLookupNoRows, kLookupRows };

struct KeyAnswer {
  int32_t first_row = 0;
  int32_t chain_pos = 0;   // position after the first row's slot, 0 when no chain follows
};

// Looks the key up and checks the answer before it is trusted.
LookupOutcome look_up(DbHandle* db, const IndexChoice& choice, KeyAnswer* answer) {
  IndexEntry e{};
  if (index_find(db, choice.key, choice.column_no, &e) != kIndexFindReached)
    return kLookupUnusable;
  if (e.key == index_end_marker(db->kind) ||
      compare_keys(e.key, choice.key, db->cache->search.type) != 0)
    return kLookupNoRows;
  const bool chained = db->kind == kDbKindVqs ? e.chain != 0 : e.chain > 0;
  if (!chained) {
    if (e.pointer <= 0) return kLookupNoRows;
    answer->first_row = e.pointer;
    return kLookupRows;
  }
  int32_t first_live = 0;
  if (check_chain(db, e.chain, &first_live) != kChainGood) return kLookupUnusable;
  // Kind 2: the entry's pointer must name the chain's first live row, or the chain field's
  // meaning is not the one the chain layout gives it.
  if (db->kind == kDbKindVqs && first_live != (e.pointer > 0 ? e.pointer : 0))
    return kLookupUnusable;
  int32_t pos = e.chain;
  int32_t row = index_next(db, &pos);
  if (row <= 0) return kLookupNoRows;
  answer->first_row = row;
  answer->chain_pos = pos;
  return kLookupRows;
}

void clear_index_state(TableCursor* cursor) {
  cursor->index_scan_active = 0;
  cursor->index_next_row = 0;
  cursor->index_chain_pos = 0;
  cursor->index_chain_steps = 0;
  cursor->flags = static_cast<int16_t>(cursor->flags & ~kFlagIndexChain);
}

}  // namespace

int choose_index(TableCursor* cursor) {
  if (cursor == nullptr) return 1;
  clear_index_state(cursor);
  DbHandle* db = cursor->db;
  const WhereProgram* program = cursor->where;
  // Read-only databases are read along the row chain; nothing to look up.
  if (db == nullptr || db->cache == nullptr || program == nullptr || db->open_mode == 2)
    return 1;

  WhereCandidate cands[kMaxWhereCandidates];
  int count = where_candidates(program, cands, kMaxWhereCandidates);
  IndexChoice choice;
  if (!choose_condition(db, cands, count, &choice)) return 1;

  const int16_t status_before = lib_status;
  KeyAnswer answer;
  LookupOutcome outcome = look_up(db, choice, &answer);
  if (outcome == kLookupUnusable) {
    // The row chain answers instead; a damaged index is no failure of the clause.
    set_status(status_before);
    return 1;
  }
  cursor->index_scan_active = 1;
  if (outcome == kLookupRows) {
    cursor->index_next_row = answer.first_row;
    cursor->index_chain_pos = answer.chain_pos;
    if (db->kind == kDbKindVqs && answer.chain_pos != 0)
      cursor->flags = static_cast<int16_t>(cursor->flags | kFlagIndexChain);
  }
  return 1;
}

int32_t index_scan_next(TableCursor* cursor) {
  DbHandle* db = cursor->db;
  if (cursor->index_chain_pos < 0) {
    // The chain broke after the previous row: the answer is incomplete, so the scan says so.
    cursor->index_chain_pos = 0;
    set_status(kStatusReadError);
    return 0;
  }
  const int32_t row = cursor->index_next_row;
  cursor->index_next_row = 0;
  const int16_t status_before = lib_status;
  const int64_t limit = index_chain_slot_limit(db);
  while (cursor->index_chain_pos != 0) {
    ChainSlot slot{};
    if (cursor->index_chain_steps >= limit ||
        !read_chain_slot_at(db, cursor->index_chain_pos, &slot)) {
      cursor->index_chain_pos = -1;  // reported when the next row is asked for
      break;
    }
    ++cursor->index_chain_steps;
    cursor->index_chain_pos = slot.next;
    if (slot.row_address > 0) {
      cursor->index_next_row = slot.row_address;
      break;
    }
  }
  set_status(status_before);  // the row handed out now is sound
  if (cursor->index_chain_pos == 0)
    cursor->flags = static_cast<int16_t>(cursor->flags & ~kFlagIndexChain);
  if (row == 0 && cursor->index_chain_pos < 0) {
    cursor->index_chain_pos = 0;
    set_status(kStatusReadError);
  }
  return row;
}
