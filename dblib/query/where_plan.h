// dblib/query/where_plan.h: the evaluation plan of a compiled WHERE clause, and the one evaluator
// that decides a row by it.
// where_eval.cpp makes the plan (make_plan()) at a program's first evaluation: every TEST or
// STORED cell becomes a step with its branch targets, the left side of an AND or OR decided
// first, and a plain comparison of a column with a value becomes a step that reads the column's
// stored form where it lies in the row. A clause the steps cannot take (one with COUNT, whose
// decision after the row passes reads every condition's result; a malformed one; one nested
// deeper than the plan's limit) gets one general step: the evaluation that tests every condition
// and combines every cell. The evaluation is inline so that a scan's plan loop holds it.
// Guarantees: a step reads a value in place only when the row holds the null pattern's 4 bytes
// and the column's declared length at its offset; every other case goes to decide_step(), which
// decides it as the general evaluation does, so the plan's result is always the general
// evaluation's.
#ifndef VESPRA_DBLIB_QUERY_WHERE_PLAN_H
#define VESPRA_DBLIB_QUERY_WHERE_PLAN_H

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

// Branch targets of the plan that are not steps: the clause's result.
constexpr int32_t kPlanTrue = -1;
constexpr int32_t kPlanFalse = -2;
// No target: a step quick_target() does not settle.
constexpr int32_t kPlanUnsettled = -3;

// How a step is decided.
enum PlanStepKind : int16_t {
  kStepGeneral,       // the whole clause by the general evaluation: a plan's only step
  kStepStored,        // the condition's stored result
  kStepTest,          // the condition's own test
  kStepColumnValue,   // a column against a value known when the plan is made; see resolve_step()
  // The same comparison read in place in the row, by the column's type (see resolve_in_place()):
  kStepInt32Range,    // INTEGER, and kind-1 DATE and TIME: the stored values the operator holds
                      // for, the null pattern's included, as one range of unsigned distances
                      // from `low` (NE included)
  kStepReal,          // REAL within the compare tolerance
  kStepDouble,        // DOUBLE within the compare tolerance
  kStepTextEqual      // TEXT EQ or NE against a text of at most kFoldedBytes characters
};

// The longest value a kStepTextEqual step holds folded.
constexpr int kFoldedBytes = 32;

}  // namespace dblib

// A step of the plan: where to go on when its condition is true and when it is false (a later
// step, or kPlanTrue / kPlanFalse), and for kStepColumnValue and the in-place steps what the
// comparison needs, taken from the program once (a program does not change once it has been
// evaluated: Vqwhere() makes a new one). Settings are still read for every row. (The program
// names this record; only the evaluation sees its fields.)
struct WherePlanStep {
  dblib::WhereCondition* condition;   // the step's condition (none for kStepGeneral)
  int32_t on_true;
  int32_t on_false;
  int16_t how;        // a PlanStepKind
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
  uint32_t low;             // kStepInt32Range: the first value accepted
  uint64_t range;           // kStepInt32Range: how many values from low on are accepted (0 to 2^32)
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

// A kStepInt32Range step's condition for a stored value, the null pattern too.
inline bool int32_range_holds(const PlanStep& step, uint32_t stored) {
  return static_cast<uint32_t>(stored - step.low) < step.range;
}

// Whether a text's first letter differs from a kStepTextEqual step's even when folded: the texts
// then differ under both case rules.
inline bool first_letter_differs(const PlanStep& step, const uint8_t* a) {
  return static_cast<uint8_t>(value_chars::upper(static_cast<char>(a[0]))) != step.folded[0];
}

// Whether a column's text (length bytes at a) equals a step's value: its first characters are the
// value's (folded unless case_sensitive), and what follows, up to a NUL or the column's end, is
// blank. The value has no NUL, so a column text that ends inside it differs, as does one shorter
// than it (the value does not end in a blank).
inline bool text_equals(const PlanStep& step, const uint8_t* a, int length) {
  const int n = step.value.length;
  if (length < n) return false;
  if (n > 0 && first_letter_differs(step, a)) return false;
  if (case_sensitive()) {
    if (std::memcmp(a, step.value.bytes, static_cast<size_t>(n)) != 0) return false;
  } else {
    for (int i = 1; i < n; ++i)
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
// short for it, or the null value of a type other than INTEGER, DATE and TIME): the
// kStepColumnValue way decides then.
[[gnu::always_inline]] inline int test_in_place(const PlanStep& step, const uint8_t* row, int row_bytes) {
  if (step.reach_end > row_bytes) return 0;
  const uint8_t* at = row + step.offset;
  const uint32_t stored = get_le_u32(at);
  if (step.how == kStepInt32Range) return int32_range_holds(step, stored) ? 1 : -1;
  if (stored == kNullPattern) return 0;
  int order;
  if (step.how == kStepTextEqual)
    order = text_equals(step, at, step.text_length) ? 0 : 1;
  else if (step.how == kStepDouble)
    order = order_within_tolerance(get_le_double(at), step.right_number);
  else  // kStepReal
    order = order_within_tolerance(get_le_float(at), step.right_number);
  return (step.accepts >> (order + 1)) & 1 ? 1 : -1;
}

// The result (1 or -1) of a step that is not read in place, or whose value is not there to be read
// in place: the general evaluation, the stored result, the condition's test or the
// kStepColumnValue way. Kept out of the plan's loop, which the in-place steps decide in most rows.
int decide_step(WhereProgram* p, const WherePlanStep& step, const uint8_t* row, int row_bytes);

// Makes the program's plan: its steps, or its one general step; a program without cells passes
// every row. Replaces any plan it had.
void make_plan(WhereProgram* p);
// Makes the program's plan if it has none yet.
inline void prepare_plan(WhereProgram* p) {
  if (p->plan_state == kPlanNotMade) make_plan(p);
}

// The target of a TEXT equality whose text's first letter differs even when folded: the order
// "greater".
inline int32_t differing_text_target(const PlanStep& step) {
  return (step.accepts >> 2) & 1 ? step.on_true : step.on_false;
}

// Where the plan goes on from step `self` for a row when a load and a compare settle it, the
// step's kind known (Kind: kStepInt32Range, kStepTextEqual, or kStepGeneral for a step of any
// other kind, which they do not settle): the step's target (kPlanTrue, kPlanFalse or a later
// step), else `self`. An INTEGER step is settled by its range, a TEXT equality only by a first
// letter that differs even when folded (the texts then differ); any other text is not settled
// here. A scan's loop takes its first steps so, with their kinds known for the whole scan.
template <int Kind>
[[gnu::always_inline]] inline int32_t kind_target(const PlanStep& step, int32_t self,
                                                  const uint8_t* row, int row_bytes) {
  if constexpr (Kind == kStepInt32Range) {
    if (step.reach_end > row_bytes) return self;
    return int32_range_holds(step, get_le_u32(row + step.offset)) ? step.on_true : step.on_false;
  } else if constexpr (Kind == kStepTextEqual) {
    if (step.reach_end > row_bytes) return self;
    const uint8_t* text = row + step.offset;
    if (get_le_u32(text) == kNullPattern || !first_letter_differs(step, text)) return self;
    return differing_text_target(step);
  } else {
    return self;
  }
}

// kind_target() for a row handed out by the walk, found without a branch on the row's value, so
// that a loop over many rows need not guess: the value is read whatever the row's length, which
// the walk allows, since every row it hands out has its table's columns behind it in the cursor's
// buffer (the step's column among them); the target is then chosen as kind_target() chooses it.
template <int Kind>
[[gnu::always_inline]] inline int32_t kind_target_unguessed(const PlanStep& step, int32_t self,
                                                            const uint8_t* row, int row_bytes) {
  const bool in_row = step.reach_end <= row_bytes;
  const uint8_t* at = row + step.offset;
  if constexpr (Kind == kStepInt32Range) {
    const int32_t target = int32_range_holds(step, get_le_u32(at)) ? step.on_true : step.on_false;
    return in_row ? target : self;
  } else if constexpr (Kind == kStepTextEqual) {
    const bool differs = get_le_u32(at) != kNullPattern && first_letter_differs(step, at);
    return in_row && differs ? differing_text_target(step) : self;
  } else {
    return self;
  }
}

// The kind kind_target() takes a step as: kStepInt32Range, kStepTextEqual or kStepGeneral.
inline int held_kind(const PlanStep& step) {
  return step.how == kStepInt32Range || step.how == kStepTextEqual ? int{step.how} : int{kStepGeneral};
}

// kind_target() for a step whose kind is looked up: kPlanUnsettled when a load and a compare do
// not settle it.
[[gnu::always_inline]] inline int32_t quick_target(const PlanStep& step, const uint8_t* row,
                                                   int row_bytes) {
  if (step.how == kStepInt32Range) return kind_target<kStepInt32Range>(step, kPlanUnsettled, row, row_bytes);
  if (step.how == kStepTextEqual) return kind_target<kStepTextEqual>(step, kPlanUnsettled, row, row_bytes);
  return kPlanUnsettled;
}

// Where the plan goes on from a step for a row (row_bytes bytes): the step's target when its
// condition is true or when it is false, a later step or kPlanTrue / kPlanFalse. The plan's one
// evaluator: eval_plan() takes it from step to step. The steps a load and a compare settle
// (quick_target()) are settled so before anything else is looked at; a scan's loop follows those
// itself (kind_target(), quick_target()) before eval_plan() goes on.
[[gnu::always_inline]] inline int32_t step_target(WhereProgram* p, const PlanStep& step,
                                                  const uint8_t* row, int row_bytes) {
  if (const int32_t quick = quick_target(step, row, row_bytes); quick != kPlanUnsettled) return quick;
  int result = step.how >= kStepInt32Range ? test_in_place(step, row, row_bytes) : 0;
  if (result == 0) result = decide_step(p, step, row, row_bytes);
  return result == 1 ? step.on_true : step.on_false;
}

// The result (1 or -1) of the clause for a row, from step `start` of the plan's steps on (a
// target of step_target(); p->plan_steps and p->plan_start, which a loop over many rows holds),
// testing only the conditions the outcome depends on, in clause order. Conditions have no side
// effects, so the result is the one the general evaluation gives. Every target is a later step,
// so the walk ends within cell_count steps. The plan must be made (prepare_plan()).
[[gnu::always_inline]] inline int eval_plan(WhereProgram* p, const PlanStep* steps, int32_t start,
                                            const uint8_t* row, int row_bytes) {
  int32_t i = start;
  while (i >= 0) i = step_target(p, steps[i], row, row_bytes);
  return i == kPlanTrue ? 1 : -1;
}

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_PLAN_H
