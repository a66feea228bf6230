// dblib/query/where_eval.cpp: evaluating a WhereProgram for a row.
// Nulls: a null column equals the null value; a column and a value of which only one is null
// are unequal (EQ false, NE true), except that a null TEXT or NOTE column equals a value that
// reads as the null text; every other operator is false when a side is null.
#include "dblib/query/where_eval.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/base/row_values.h"
#include "dblib/base/settings.h"
#include "dblib/base/value_chars.h"
#include "dblib/base/values.h"
#include "dblib/query/date_patterns.h"
#include "dblib/query/in_list.h"
#include "dblib/query/soundex.h"
#include "dblib/query/where_plan.h"
#include "dblib/query/wildcards.h"

namespace dblib {

namespace {

constexpr int kStackDepth = 64;



// Bytes a value of the type needs to be compared: its stored width, none for TEXT and NOTE.
inline int least_width(int type) { return is_text_type(type) ? 0 : stored_width(type, 0); }

// The order of two non-null values of one type.
int order_by_type(int kind, int type, const WhereValue& l, const WhereValue& r) {
  const uint8_t* a = l.bytes;
  const uint8_t* b = r.bytes;
  switch (type) {
    case kTypeInteger: return order_of(get_le32(a), get_le32(b));
    case kTypeReal: return order_within_tolerance(get_le_float(a), get_le_float(b));
    case kTypeDouble: return order_within_tolerance(get_le_double(a), get_le_double(b));
    case kTypeDollar:
      for (int group = 3; group >= 0; --group) {
        int o = order_of(get_le16(a + 2 * group), get_le16(b + 2 * group));
        if (o != 0) return o;
      }
      return 0;
    case kTypeDate:
    case kTypeTime:
      if (kind != kDbKindVqs) return order_of(get_le32(a), get_le32(b));
      {
        int first_a = get_le16(a), first_b = get_le16(b);
        if (type == kTypeDate) {
          if (first_a < 1000) first_a += 1900;
          if (first_b < 1000) first_b += 1900;
        }
        if (int o = order_of(first_a, first_b)) return o;
        if (int o = order_of(a[2], b[2])) return o;
        return order_of(a[3], b[3]);
      }
    case kTypeText:
    case kTypeNote:
      return compare_counted(reinterpret_cast<const char*>(a), l.length,
                             reinterpret_cast<const char*>(b), r.length);
    default: {
      int n = l.length < r.length ? l.length : r.length;
      return compare_bytes(a, b, n);
    }
  }
}

}  // namespace

int outcome_holds(int op, int order) {
  switch (op) {
    case kOpEq: case kOpContains: case kOpSoundsLike: return order == 0;
    case kOpNe: return order != 0;
    case kOpGt: return order > 0;
    case kOpGe: return order >= 0;
    case kOpLt: return order < 0;
    case kOpLe: return order <= 0;
    default: return 0;
  }
}

namespace {

inline WhereValue read_operand(const WhereOperand* o, const uint8_t* row, int row_bytes) {
  if (o->kind == kOperandColumn) return column_value(row, row_bytes, o->column);
  return WhereValue{o->value, o->length, o->is_null != 0};
}

// The comparison itself, shared by compare_condition() and the row tests.
inline int compare_values(int kind, int op, int type, const WhereValue& left,
                          const WhereValue& right, int wildcard) {
  if (op == kOpExists) return !left.is_null;
  if (op == kOpFails) return left.is_null;
  if (op > kOpSoundsLike || op < kOpEq) return 0;

  if (left.is_null || right.is_null) {
    if (op != kOpEq && op != kOpNe) return 0;
    bool equal;
    if (left.is_null && right.is_null)
      equal = true;
    else if (right.is_null)
      equal = false;
    else
      equal = (type == kTypeText || type == kTypeNote) && reads_as_null_text(right.bytes, right.length);
    return op == kOpEq ? equal : !equal;
  }
  if (right.bytes == nullptr || left.bytes == nullptr) return 0;

  if (op == kOpContains || wildcard) {
    if ((type == kTypeDate || type == kTypeTime) && wildcard) {
      if (right.length < 6 || left.length < 4) return 0;
      int16_t fields[3];
      for (int f = 0; f < 3; ++f) fields[f] = get_le16(right.bytes + 2 * f);
      return match_date_pattern(left.bytes, fields, type, op, kind);
    }
    int order = match_wildcards(reinterpret_cast<const char*>(left.bytes), left.length,
                                reinterpret_cast<const char*>(right.bytes), right.length, op);
    return outcome_holds(op, order);
  }

  if (op == kOpSoundsLike) {
    char a[5], b[5];
    soundex_code(reinterpret_cast<const char*>(left.bytes), left.length, a);
    soundex_code(reinterpret_cast<const char*>(right.bytes), right.length, b);
    return outcome_holds(op, std::memcmp(a, b, 4) == 0 ? 0 : 1);
  }

  int width = least_width(type);
  if (left.length < width || right.length < width) return 0;
  return outcome_holds(op, order_by_type(kind, type, left, right));
}

}  // namespace

WhereValue operand_value(const WhereOperand* o, const uint8_t* row, int row_bytes) {
  return read_operand(o, row, row_bytes);
}

int compare_condition(int kind, int op, int type, const WhereValue& left, const WhereValue& right,
                      int wildcard) {
  return compare_values(kind, op, type, left, right, wildcard);
}

namespace {

int test_condition(const WhereProgram* p, const WhereCondition* c, const uint8_t* row,
                   int row_bytes) {
  if (c->op == kOpCount || c->op == kOpLimit) return 1;
  if (c->left < 1 || c->left > p->operand_count) return -1;
  if (c->op == kOpIn) return in_list_match(p, c, row, row_bytes);
  const WhereOperand* left = where_operand(p, c->left);
  WhereValue lv = read_operand(left, row, row_bytes);
  WhereValue rv{nullptr, 0, true};
  int wildcard = 0;
  if (c->op != kOpExists && c->op != kOpFails) {
    if (c->right < 1 || c->right > p->operand_count) return -1;
    const WhereOperand* right = where_operand(p, c->right);
    rv = read_operand(right, row, row_bytes);
    wildcard = right->kind == kOperandValue ? right->wildcard : 0;
  }
  int kind = p->db != nullptr ? p->db->kind : int{kDbKindVqf};
  return compare_values(kind, c->op, left->type, lv, rv, wildcard) ? 1 : -1;
}

}  // namespace

int eval_cells(const WhereProgram* p) {
  int8_t stack[kStackDepth];
  int top = 0;
  for (int32_t i = 0; i < p->cell_count; ++i) {
    const WhereCell& cell = p->cells[i];
    switch (cell.op) {
      case kCellTest:
      case kCellStored:
        if (top == kStackDepth || cell.arg < 1 || cell.arg > p->condition_count) return -1;
        stack[top++] = where_condition(p, cell.arg)->result == 1 ? 1 : -1;
        break;
      case kCellNot:
        if (top < 1) return -1;
        stack[top - 1] = static_cast<int8_t>(-stack[top - 1]);
        break;
      case kCellAnd:
      case kCellOr: {
        if (top < 2) return -1;
        int8_t b = stack[--top];
        int8_t a = stack[top - 1];
        bool r = cell.op == kCellAnd ? (a == 1 && b == 1) : (a == 1 || b == 1);
        stack[top - 1] = r ? 1 : -1;
        break;
      }
      default:
        return -1;
    }
  }
  return top >= 1 ? stack[0] : -1;
}

namespace {

constexpr int kPlanDepth = 48;

// The plan block: plan_first_cell[cell_count] (the first cell of the sub-clause each cell ends),
// then, aligned, one PlanStep for every cell (used for TEST and STORED cells only), at least one.
size_t plan_steps_offset(int32_t cell_count) {
  size_t bytes = sizeof(int32_t) * static_cast<size_t>(cell_count);
  return (bytes + alignof(PlanStep) - 1) / alignof(PlanStep) * alignof(PlanStep);
}

// True when a TEXT value can be tested for equality by the short way: it has characters, no NUL,
// and no blank at its end, so a column's text equals it exactly when the column's first
// characters fold to the value's and all that follows them, up to a NUL or the column's end, is
// blank (the equality of compare_counted(), read in place).
bool text_value_folds(const WhereValue& value) {
  if (value.length < 1 || value.length > kFoldedBytes) return false;
  for (int i = 0; i < value.length; ++i)
    if (value.bytes[i] == '\0') return false;
  return !value_chars::is_blank(static_cast<char>(value.bytes[value.length - 1]));
}

// The stored values a signed 32-bit comparison with right (not the null pattern) holds for, as
// kStepInt32Range holds them: `range` values from `low` on, counted as unsigned distances from
// low (so the values other than right, for NE, are the 2^32 - 1 that follow it round the circle).
// The null pattern's 32 bits are INT32_MAX: a null column is unequal to the value, so NE holds
// for it and every other operator fails, and the range gives it just that when the operators
// above the value stop below it.
void set_int32_range(int32_t right, int16_t accepts, PlanStep* step) {
  const bool below = accepts & 1, equal = accepts & 2, above = accepts & 4;
  int64_t low;
  int64_t range;
  if (below && above && !equal) {   // NE: all but the value itself, the null pattern included
    low = int64_t{right} + 1;
    range = (int64_t{1} << 32) - 1;
  } else {
    low = below ? INT32_MIN : (equal ? right : int64_t{right} + 1);
    const int64_t high = above ? INT32_MAX - 1 : (equal ? right : int64_t{right} - 1);
    range = high >= low ? high - low + 1 : 0;
  }
  step->low = static_cast<uint32_t>(low);   // modulo 2^32: NE of INT32_MAX starts at INT32_MIN
  step->range = static_cast<uint64_t>(range);
}

// Chooses an in-place step for a kStepColumnValue step whose column holds its type's plain stored
// form at a fixed offset (not NOTE, whose text lies elsewhere; not a negative type code, which
// the row layout reads differently), keeping kStepColumnValue otherwise.
void resolve_in_place(int op, PlanStep* step) {
  const ColumnDef* column = step->column;
  if (column->position < 1 || column->type != step->type || column->length < step->width) return;
  step->offset = 2 * static_cast<int32_t>(column->position) - 2;
  step->reach = column->length > 4 ? column->length : 4;
  step->reach_end = step->offset + step->reach;
  const uint8_t* right = step->value.bytes;
  switch (step->type) {
    case kTypeDate:
    case kTypeTime:
      if (step->kind == kDbKindVqs) return;
      [[fallthrough]];
    case kTypeInteger:
      step->how = kStepInt32Range;
      set_int32_range(get_le32(right), step->accepts, step);
      return;
    case kTypeReal:
      step->how = kStepReal;
      step->right_number = get_le_float(right);
      return;
    case kTypeDouble:
      step->how = kStepDouble;
      step->right_number = get_le_double(right);
      return;
    case kTypeText:
      if ((op != kOpEq && op != kOpNe) || !text_value_folds(step->value)) return;
      step->how = kStepTextEqual;
      step->text_length = column->length;
      for (int i = 0; i < step->value.length; ++i)
        step->folded[i] = static_cast<uint8_t>(value_chars::upper(static_cast<char>(right[i])));
      return;
    default:
      return;
  }
}

// Decides how cell i is tested. A plain comparison (EQ to LE) of a column with a non-null value
// without wildcards, wide enough for the left side's type, goes the short way: every case
// test_condition() would look at for it is settled here, except the column's value itself.
void resolve_step(const WhereProgram* p, int32_t i, PlanStep* step) {
  const WhereCell& cell = p->cells[i];
  step->how = cell.op == kCellStored ? kStepStored : kStepTest;
  if (cell.op != kCellTest) return;
  const WhereCondition* c = where_condition(p, cell.arg);
  if (c->op < kOpEq || c->op > kOpLe) return;
  if (c->left < 1 || c->left > p->operand_count || c->right < 1 || c->right > p->operand_count)
    return;
  const WhereOperand* left = where_operand(p, c->left);
  const WhereOperand* right = where_operand(p, c->right);
  if (left->kind != kOperandColumn || left->column == nullptr) return;
  if (right->kind != kOperandValue || right->wildcard != 0 || right->is_null != 0 ||
      right->value == nullptr || right->length < least_width(left->type))
    return;
  step->how = kStepColumnValue;
  step->type = left->type;
  step->kind = static_cast<int16_t>(p->db != nullptr ? p->db->kind : int{kDbKindVqf});
  step->text = left->type == kTypeText || left->type == kTypeNote;
  step->accepts = static_cast<int16_t>(outcome_holds(c->op, -1) | outcome_holds(c->op, 0) << 1 |
                                       outcome_holds(c->op, 1) << 2);
  step->width = least_width(left->type);
  step->column = left->column;
  step->value = WhereValue{right->value, right->length, false};
  resolve_in_place(c->op, step);
}

// Sets the branch targets of the sub-clause that ends at cell i, given where to go when it is
// true and when it is false: the left side of an AND or OR is decided first, and goes on to the
// first cell of the right side only when the right side can still change the result. Recursion
// is as deep as the clause's nesting (at most kPlanDepth).
void link_plan(WhereProgram* p, int32_t i, int32_t on_true, int32_t on_false) {
  const WhereCell& cell = p->cells[i];
  switch (cell.op) {
    case kCellTest:
    case kCellStored: {
      PlanStep* step = &p->plan_steps[i];
      step->on_true = on_true;
      step->on_false = on_false;
      step->condition = where_condition(p, cell.arg);
      resolve_step(p, i, step);
      return;
    }
    case kCellNot:
      link_plan(p, i - 1, on_false, on_true);
      return;
    default: {  // AND, OR
      int32_t right = i - 1;
      int32_t right_first = p->plan_first_cell[right];
      int32_t left = right_first - 1;
      if (cell.op == kCellAnd)
        link_plan(p, left, right_first, on_false);
      else
        link_plan(p, left, on_true, right_first);
      link_plan(p, right, on_true, on_false);
      return;
    }
  }
}

// Fills plan_first_cell; true when the cells form one well-formed clause nested no deeper than
// kPlanDepth, which the steps can then take.
bool first_cells(WhereProgram* p) {
  std::vector<int32_t> first;   // stack of first cells of pending sub-clauses
  std::vector<int> depth;       // and their nesting depths
  for (int32_t i = 0; i < p->cell_count; ++i) {
    const WhereCell& cell = p->cells[i];
    switch (cell.op) {
      case kCellTest:
      case kCellStored:
        if (cell.arg < 1 || cell.arg > p->condition_count) return false;
        first.push_back(i);
        depth.push_back(1);
        break;
      case kCellNot:
        if (first.empty()) return false;
        if (++depth.back() > kPlanDepth) return false;
        break;
      case kCellAnd:
      case kCellOr: {
        if (first.size() < 2) return false;
        int d = std::max(depth[depth.size() - 1], depth[depth.size() - 2]) + 1;
        if (d > kPlanDepth) return false;
        first.pop_back();
        depth.pop_back();
        depth.back() = d;
        break;
      }
      default:
        return false;
    }
    p->plan_first_cell[i] = first.back();
  }
  return first.size() == 1;
}

}  // namespace

// Makes the evaluation plan: the clause's steps when they can take it (no COUNT, well formed,
// not too deep), else one general step; a clause without cells passes every row at once.
void make_plan(WhereProgram* p) {
  if (p->plan_first_cell != nullptr) lib_free(p->plan_first_cell);
  const int32_t steps = p->cell_count > 0 ? p->cell_count : 1;
  p->plan_first_cell = static_cast<int32_t*>(
      lib_alloc(plan_steps_offset(p->cell_count) + sizeof(PlanStep) * static_cast<size_t>(steps)));
  p->plan_steps = reinterpret_cast<PlanStep*>(reinterpret_cast<uint8_t*>(p->plan_first_cell) +
                                              plan_steps_offset(p->cell_count));
  std::memset(static_cast<void*>(p->plan_steps), 0, sizeof(PlanStep) * static_cast<size_t>(steps));
  p->plan_state = kPlanMade;
  p->plan_first_kind = kStepGeneral;
  p->plan_second_kind = kStepGeneral;
  p->first_tested = 0;
  p->first_kept = 0;
  if (p->cell_count < 1) {
    p->plan_start = kPlanTrue;
    return;
  }
  // COUNT is decided after the row passes, from every condition's result: only the general
  // evaluation leaves them all.
  if (!p->count_numeric_given && !p->count_last_given && first_cells(p)) {
    link_plan(p, p->cell_count - 1, kPlanTrue, kPlanFalse);
    p->plan_start = p->plan_first_cell[p->cell_count - 1];
    const PlanStep& first = p->plan_steps[p->plan_start];
    p->plan_first_kind = static_cast<int16_t>(held_kind(first));
    if (first.on_true >= 0) p->plan_second_kind = static_cast<int16_t>(held_kind(p->plan_steps[first.on_true]));
    return;
  }
  PlanStep* general = &p->plan_steps[0];
  general->how = kStepGeneral;
  general->on_true = kPlanTrue;
  general->on_false = kPlanFalse;
  p->plan_start = 0;
}

namespace {

// The result of a kStepColumnValue step. A null column value takes the condition's own test,
// which decides nulls (and reads the null text of the settings).
inline int test_column_value(const WhereProgram* p, const PlanStep& step, const uint8_t* row,
                             int row_bytes) {
  WhereValue lv = column_value(row, row_bytes, step.column);
  if (lv.is_null) return test_condition(p, step.condition, row, row_bytes);
  if (lv.length < step.width) return -1;
  int order = step.text ? compare_counted(reinterpret_cast<const char*>(lv.bytes), lv.length,
                                          reinterpret_cast<const char*>(step.value.bytes),
                                          step.value.length)
                        : order_by_type(step.kind, step.type, lv, step.value);
  int sign = (order > 0) - (order < 0);
  return (step.accepts >> (sign + 1)) & 1 ? 1 : -1;
}

}  // namespace

int eval_general(WhereProgram* p, const uint8_t* row, int row_bytes) {
  for (int32_t i = 0; i < p->cell_count; ++i) {
    const WhereCell& cell = p->cells[i];
    if (cell.op != kCellTest || cell.arg < 1 || cell.arg > p->condition_count) continue;
    WhereCondition* c = where_condition(p, cell.arg);
    c->result = static_cast<int16_t>(test_condition(p, c, row, row_bytes));
  }
  for (int32_t n = 1; n <= p->condition_count; ++n) {
    WhereCondition* c = where_condition(p, n);
    if (c->op == kOpCount || c->op == kOpLimit) c->result = 1;
  }
  return eval_cells(p) == 1 ? 1 : -1;
}

int decide_step(WhereProgram* p, const PlanStep& step, const uint8_t* row, int row_bytes) {
  switch (step.how) {
    case kStepGeneral: return eval_general(p, row, row_bytes);
    case kStepStored: return step.condition->result == 1 ? 1 : -1;
    case kStepTest: return test_condition(p, step.condition, row, row_bytes);
    default: return test_column_value(p, step, row, row_bytes);
  }
}

int eval_row(WhereProgram* p, const uint8_t* row, int row_bytes) {
  if (p == nullptr || p->cell_count == 0) return 1;
  prepare_plan(p);
  return eval_plan(p, p->plan_steps, p->plan_start, row, row_bytes) == 1 ? 1 : 0;
}

int count_conditions(WhereProgram* p, int32_t counter) {
  for (int32_t n = 1; n <= p->condition_count; ++n) {
    WhereCondition* c = where_condition(p, n);
    if (c->op != kOpCount) continue;
    const WhereOperand* o = where_operand(p, c->left);
    int32_t number = 0;
    if (o->value != nullptr) std::memcpy(&number, o->value, 4);
    c->result = outcome_holds(c->right, order_of(counter, number)) ? 1 : -1;
  }
  int result = eval_cells(p);
  for (int32_t n = 1; n <= p->condition_count; ++n) {
    WhereCondition* c = where_condition(p, n);
    if (c->op == kOpCount) c->result = 1;
  }
  return result;
}

}  // namespace dblib
