// dblib/query/where_plan.h: the evaluation plan of a compiled WHERE clause, and deciding a row by
// it. where_eval.cpp makes the plan (make_plan()) at a program's first evaluation: every TEST or
// STORED cell becomes a step with its branch targets, and a plain comparison of a column with a
// value becomes an in-place step that reads the column's stored form where it lies in the row.
// The deciding is inline here so that a scan's selection runs inside the row walk's loop.
// Guarantees: a step reads a value in place only when the row holds the null pattern's 4 bytes
// and the column's declared length at its offset; every other case goes to decide_step(), which
// decides it as the full evaluation does, so the plan's result is always the full evaluation's.
#ifndef VESPRA_DBLIB_QUERY_WHERE_PLAN_H
#define VESPRA_DBLIB_QUERY_WHERE_PLAN_H

#include <climits>
#include <cstdint>
#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/null_value.h"
#include "dblib/base/row_values.h"
#include "dblib/base/settings.h"
#include "dblib/base/value_chars.h"
#include "dblib/query/where_program.h"

namespace dblib {

// One side of a comparison: a column's value in the row (column_value() of row_values.h) or an
// operand's own value.
using WhereValue = ColumnValue;

// Branch targets of the plan that are not cells: the clause's result.
constexpr int32_t kPlanTrue = -1;
constexpr int32_t kPlanFalse = -2;

// How a TEST or STORED cell of the plan is decided.
enum : int16_t {
  kStepStored,        // the condition's stored result
  kStepTest,          // test_condition()
  kStepColumnValue,   // a column against a value known when the plan is made; see resolve_step()
  // The same comparison read in place in the row, by the column's type (see resolve_in_place()):
  kStepInt32,         // INTEGER, and kind-1 DATE and TIME: signed 32-bit order
  kStepReal,          // REAL within the compare tolerance
  kStepDouble,        // DOUBLE within the compare tolerance
  kStepTextEqual      // TEXT EQ or NE against a text of at most kFoldedBytes characters
};

// The longest value a kStepTextEqual step holds folded.
constexpr int kFoldedBytes = 32;

}  // namespace dblib

// A TEST or STORED cell of the plan: where to go on when its condition is true and when it is
// false (a later TEST or STORED cell, or kPlanTrue / kPlanFalse), and for kStepColumnValue and
// the in-place steps what the comparison needs, taken from the program once (a program does not
// change once it has been evaluated: Vqwhere() makes a new one). Settings are still read for
// every row. (The program names this record; only the evaluation sees its fields.)
struct WherePlanStep {
  dblib::WhereCondition* condition;   // the cell's condition
  int32_t on_true;
  int32_t on_false;
  int16_t how;
  int16_t type;       // the left operand's type
  int16_t kind;       // the database kind
  int16_t text;       // the type is TEXT or NOTE: the order is compare_counted()'s
  int16_t accepts;    // bit order + 1 set when the operator holds for that order (-1, 0, 1)
  int32_t width;      // the type's stored width
  const ColumnDef* column;
  dblib::WhereValue value;   // the right operand's value, never null
  // In-place steps: the column's value lies at byte `offset` of the row and is read there when
  // the row has `reach` bytes from its start (the null pattern's 4 and the declared length);
  // a shorter row, or a null value, takes the kStepColumnValue way.
  int32_t offset;
  int32_t reach;
  int32_t reach_end;        // offset + reach
  int32_t text_length;      // kStepTextEqual: the declared length of the column
  int32_t right_int;        // kStepInt32
  double right_number;      // kStepReal, kStepDouble
  uint8_t folded[dblib::kFoldedBytes];   // kStepTextEqual: the value with its letters in upper case
};

namespace dblib {

using PlanStep = WherePlanStep;

template <typename T>
inline int order_of(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Equal within the compare tolerance, else by the sign of left - right.
inline int order_within_tolerance(double left, double right) {
  double tolerance = lib_settings.compare_tolerance;
  if (right - tolerance <= left && left <= right + tolerance) return 0;
  return left > right ? 1 : -1;
}

// Whether a column's text (length bytes at a) equals a step's value: its first characters are the
// value's (folded unless case_sensitive), and what follows, up to a NUL or the column's end, is
// blank. The value has no NUL, so a column text that ends inside it differs, as does one shorter
// than it (the value does not end in a blank).
inline bool text_equals(const PlanStep& step, const uint8_t* a, int length) {
  const int n = step.value.length;
  if (length < n) return false;
  // A first letter that differs even when folded differs under both case rules.
  if (n > 0 && static_cast<uint8_t>(value_chars::upper(static_cast<char>(a[0]))) != step.folded[0])
    return false;
  if (case_sensitive()) {
    if (std::memcmp(a, step.value.bytes, static_cast<size_t>(n)) != 0) return false;
  } else {
    for (int i = 0; i < n; ++i)
      if (static_cast<uint8_t>(value_chars::upper(static_cast<char>(a[i]))) != step.folded[i])
        return false;
  }
  for (int i = n; i < length; ++i) {
    if (a[i] == ' ') continue;
    if (a[i] == '\0') return true;
    if (!value_chars::is_blank(static_cast<char>(a[i]))) return false;
  }
  return true;
}

// The result of an in-place step, or 0 when the value is not there to be read in place (a row too
// short for it, or the null value): the kStepColumnValue way decides then.
[[gnu::always_inline]] inline int test_in_place(const PlanStep& step, const uint8_t* row, int row_bytes) {
  if (step.reach_end > row_bytes) return 0;
  const uint8_t* at = row + step.offset;
  if (get_le_u32(at) == kNullPattern) return 0;
  int order;
  if (step.how == kStepInt32)
    order = order_of(get_le32(at), step.right_int);
  else if (step.how == kStepTextEqual)
    order = text_equals(step, at, step.text_length) ? 0 : 1;
  else if (step.how == kStepDouble)
    order = order_within_tolerance(get_le_double(at), step.right_number);
  else  // kStepReal
    order = order_within_tolerance(get_le_float(at), step.right_number);
  return (step.accepts >> (order + 1)) & 1 ? 1 : -1;
}

// The result of a step that is not read in place, or whose value is not there to be read in
// place: the stored result, the full test or the kStepColumnValue way. Kept out of the plan's
// loop, which the in-place steps decide in most rows.
int decide_step(const WhereProgram* p, const WherePlanStep& step, const WhereCondition* c,
                const uint8_t* row, int row_bytes);

// The result (1 or -1) of the clause from plan step i on, testing only the conditions the outcome
// depends on, in clause order. Conditions have no side effects, so the result is the one the full
// evaluation gives. Every branch goes to a later cell, so the walk ends within cell_count steps.
[[gnu::always_inline]] inline int eval_plan_from(WhereProgram* p, int32_t i, const uint8_t* row,
                                                 int row_bytes) {
  const PlanStep* steps = p->plan_steps;
  for (;;) {
    const PlanStep& step = steps[i];
    WhereCondition* c = step.condition;
    int result = step.how >= kStepInt32 ? test_in_place(step, row, row_bytes) : 0;
    if (result == 0) result = decide_step(p, step, c, row, row_bytes);
    c->result = static_cast<int16_t>(result);
    i = result == 1 ? step.on_true : step.on_false;
    if (i < 0) return i == kPlanTrue ? 1 : -1;
  }
}

// The result (1 or -1) of the whole clause.
[[gnu::always_inline]] inline int eval_plan(WhereProgram* p, const uint8_t* row, int row_bytes) {
  return eval_plan_from(p, p->plan_start, row, row_bytes);
}

// A plan whose first step is an in-place kStepInt32 step, with that step copied out so that a
// scan's loop holds it in registers: a row is decided by a load and a compare when the first step
// settles the clause (the usual case of an AND whose first condition fails). The values the
// operator accepts are `count` values from `low` on, counted as unsigned distances from low (so
// the values other than one, for NE, are the 2^32 - 1 that follow it round the circle).
// When the step the first one leads to on true is a kStepTextEqual step, its first letter is held
// too (text_first >= 0): a row whose text differs there even when folded is decided by that alone.
struct PlanInt32Lead {
  int32_t offset;
  int32_t reach_end;
  uint32_t low;
  uint32_t count;
  int32_t on_true;
  int32_t on_false;
  WhereCondition* condition;
  // The text step at on_true.
  int32_t text_offset;
  int32_t text_reach_end;
  int32_t text_first;        // its value's first letter folded; -1: no text step held
  int32_t text_result;       // its result for a text that differs: 1 or -1
  int32_t text_next;         // where that result leads
  WhereCondition* text_condition;
};

// Whether the plan starts with a step PlanInt32Lead can hold; *lead is set when it does. A step
// that holds for no value or for every value is left to the plan's loop.
inline bool plan_int32_lead(const WhereProgram* p, PlanInt32Lead* lead) {
  const PlanStep& step = p->plan_steps[p->plan_start];
  if (step.how != kStepInt32) return false;
  const bool below = step.accepts & 1, equal = step.accepts & 2, above = step.accepts & 4;
  const int64_t right = step.right_int;
  int64_t low;
  int64_t count;
  if (below && above && !equal) {   // NE: all but the value itself
    low = right + 1;
    count = (int64_t{1} << 32) - 1;
  } else {
    low = below ? INT32_MIN : (equal ? right : right + 1);
    const int64_t high = above ? INT32_MAX : (equal ? right : right - 1);
    count = high - low + 1;
  }
  if (count <= 0 || count >= (int64_t{1} << 32)) return false;
  *lead = PlanInt32Lead{step.offset, step.reach_end, static_cast<uint32_t>(low),
                        static_cast<uint32_t>(count), step.on_true, step.on_false,
                        step.condition, 0, 0, -1, 0, 0, nullptr};
  if (step.on_true >= 0) {
    const PlanStep& text = p->plan_steps[step.on_true];
    if (text.how == kStepTextEqual && text.value.length > 0) {
      const int result = (text.accepts >> 2) & 1 ? 1 : -1;   // the order of a differing text: 1
      lead->text_offset = text.offset;
      lead->text_reach_end = text.reach_end;
      lead->text_first = text.folded[0];
      lead->text_result = result;
      lead->text_next = result == 1 ? text.on_true : text.on_false;
      lead->text_condition = text.condition;
    }
  }
  return true;
}

// The clause's result at plan branch target i, from there on.
[[gnu::always_inline]] inline int eval_plan_at(WhereProgram* p, int32_t i, const uint8_t* row,
                                               int row_bytes) {
  if (i < 0) return i == kPlanTrue ? 1 : -1;
  return eval_plan_from(p, i, row, row_bytes);
}

// eval_plan() for a plan whose first step is `lead`.
[[gnu::always_inline]] inline int eval_plan_int32_lead(WhereProgram* p, const PlanInt32Lead& lead,
                                                       const uint8_t* row, int row_bytes) {
  if (lead.reach_end > row_bytes) return eval_plan(p, row, row_bytes);
  const uint32_t stored = get_le_u32(row + lead.offset);
  if (stored == kNullPattern) return eval_plan(p, row, row_bytes);
  if (stored - lead.low >= lead.count) {
    lead.condition->result = -1;
    return eval_plan_at(p, lead.on_false, row, row_bytes);
  }
  lead.condition->result = 1;
  if (lead.text_first >= 0 && lead.text_reach_end <= row_bytes) {
    const uint8_t* text = row + lead.text_offset;
    if (get_le_u32(text) != kNullPattern &&
        static_cast<uint8_t>(value_chars::upper(static_cast<char>(text[0]))) != lead.text_first) {
      lead.text_condition->result = static_cast<int16_t>(lead.text_result);
      return eval_plan_at(p, lead.text_next, row, row_bytes);
    }
  }
  return eval_plan_at(p, lead.on_true, row, row_bytes);
}

// eval_row() for a program whose evaluation plan is made (plan_state 1, so it has cells and no
// COUNT): the row's selection decides it alone.
[[gnu::always_inline]] inline int eval_planned_row(WhereProgram* p, const uint8_t* row, int row_bytes) {
  return eval_plan(p, row, row_bytes) == 1 ? 1 : 0;
}

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_PLAN_H
