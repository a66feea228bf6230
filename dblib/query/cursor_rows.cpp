// dblib/query/cursor_rows.cpp: the rows a cursor hands out: Vqnextrow(), Vqfetch(), Vqfetchn(),
// and Vqclosetable(), which frees the cursor's selection before the storage layer closes it.
// Vqnextrow() drives the cursor's walk: storage hands out the rows from where the walk stands
// (next_rows()), the clause's plan decides them here, and storage is told which row is taken;
// rows of an attached sorted order are handed out as they come. A selection that can select
// nothing more (a LIMIT that has handed out its rows) ends the scan before another row is read.
// Invariants:
//   1. A closed or foreign cursor is answered with status 12 without being touched.
//   2. Every live row from the chain or an index is put to the selection (none passes every row),
//      so the matched-row count covers cursors without a WHERE clause too.
//   3. After the end a cursor keeps answering null with status -1.
//   4. Vqfetchn() never writes past the size it is given: a longer row is not copied at all.
#include <cstring>

#include "dblib/base/frame.h"
#include "dblib/dblib.h"
#include "dblib/query/selection.h"
#include "dblib/query/where_plan.h"
#include "dblib/query/where_program.h"
#include "dblib/storage/access/access.h"
#include "dblib/storage/open/open_table.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rows/row_walk.h"

using namespace dblib;

namespace {

// The plan loop of Vqnextrow() for a cursor with a WHERE clause: the walk hands out the rows from
// where it stands in batches (next_rows()), the plan decides them by their bytes alone, and the
// walk is told which row is taken (the first live row the plan passes and the selection counts
// in), or that a batch is passed. The plan's first step, and the step its true branch leads to,
// are taken with their kinds known for the whole scan (kind_target()); then the loop follows the
// steps a load and a compare settle (quick_target()), and eval_plan() goes on from where they end.
template <int FirstKind, int SecondKind>
const char* select_rows(TableCursor* cursor, WhereProgram* p) {
  const PlanStep* steps = p->plan_steps;
  const int32_t start = p->plan_start;
  const PlanStep& first = steps[start >= 0 ? start : 0];   // a clause without cells: kPlanTrue
  const int32_t second_at = FirstKind != kStepGeneral ? first.on_true : -1;
  const PlanStep& second = steps[second_at >= 0 ? second_at : 0];
  for (;;) {
    if (cursor->sorted == nullptr && selection_exhausted(cursor))
      return end_cursor_scan(cursor, kStatusEndOfData);
    RowBatch batch;
    if (next_rows(cursor, &batch) == 0) return nullptr;
    if (batch.from_sorted) return reinterpret_cast<const char*>(take_row(cursor, &batch, 0));
    const RowSpan* const end = batch.spans + batch.count;
    for (const RowSpan* span = batch.spans; span != end; ++span) {
      const uint8_t* row = span->bytes;
      const int length = span->length;
      // A deleted row's bytes lie in the window too: the first step may look at them before the
      // row is passed over.
      int32_t next = kind_target<FirstKind>(first, start, row, length);
      if constexpr (FirstKind != kStepGeneral) {
        if (next == kPlanFalse) continue;
      }
      if (!span->live()) continue;
      if constexpr (FirstKind != kStepGeneral) {
        if (next == second_at) next = kind_target<SecondKind>(second, second_at, row, length);
        while (next >= 0) {
          const int32_t quick = quick_target(steps[next], row, length);
          if (quick == kPlanUnsettled) break;
          next = quick;
        }
        if (next == kPlanFalse) continue;
      }
      if (next >= 0 && eval_plan(p, steps, next, row, length) != 1) continue;
      if (counts_in(cursor, p))
        return reinterpret_cast<const char*>(take_row(cursor, &batch, static_cast<int32_t>(span - batch.spans)));
    }
    pass_rows(cursor, &batch);
  }
}

// select_rows() for a first step held as kind First, by the kind of the step its true branch
// leads to.
template <int First>
const char* select_by_second(TableCursor* cursor, WhereProgram* p) {
  if (p->plan_second_kind == kStepInt32Range) return select_rows<First, kStepInt32Range>(cursor, p);
  if (p->plan_second_kind == kStepTextEqual) return select_rows<First, kStepTextEqual>(cursor, p);
  return select_rows<First, kStepGeneral>(cursor, p);
}

// Vqnextrow() for a cursor with a WHERE clause. (Not inlined into Vqnextrow(), so that a scan
// without a clause carries nothing of it.)
[[gnu::noinline]] const char* next_selected_row(TableCursor* cursor) {
  WhereProgram* p = cursor->where;
  prepare_plan(p);
  if (p->plan_first_kind == kStepInt32Range) return select_by_second<kStepInt32Range>(cursor, p);
  if (p->plan_first_kind == kStepTextEqual) return select_by_second<kStepTextEqual>(cursor, p);
  return select_rows<kStepGeneral, kStepGeneral>(cursor, p);
}

}  // namespace

const char* Vqnextrow(TableCursor* cursor) {
  if (refuse_before_start()) return nullptr;
  set_status(kStatusOk);
  if (!cursor_is_open(cursor)) {
    set_status(kStatusInvalidTable);
    return nullptr;
  }
  if (!may_read_rows(cursor)) {
    set_status(kStatusNoAccess);
    return nullptr;
  }
  if (cursor->where != nullptr) return next_selected_row(cursor);
  // Without a WHERE clause every live row is handed out and counts as matched.
  bool from_sorted = false;
  const uint8_t* row = next_live_row(cursor, &from_sorted);
  if (row != nullptr && !from_sorted) ++cursor->matched;
  return reinterpret_cast<const char*>(row);
}

int16_t Vqfetch(TableCursor* cursor, void* destination) {
  if (refuse_before_start()) return 0;
  set_status(kStatusOk);
  if (!cursor_is_open(cursor)) {
    set_status(kStatusInvalidTable);
    return 0;
  }
  if (destination == nullptr) {
    set_status(kStatusParameterRange);
    return 0;
  }
  const char* row = Vqnextrow(cursor);
  if (row == nullptr) {
    if (lib_status == kStatusOk) set_status(kStatusEndOfData);
    return 0;
  }
  std::memcpy(destination, row, static_cast<size_t>(cursor->row_bytes > 0 ? cursor->row_bytes : 0));
  return 1;
}

int16_t Vqfetchn(TableCursor* cursor, void* destination, int32_t size) {
  if (refuse_before_start()) return -1;
  set_status(kStatusOk);
  if (!cursor_is_open(cursor)) {
    set_status(kStatusInvalidTable);
    return -1;
  }
  if (destination == nullptr || size < 0) {
    set_status(kStatusParameterRange);
    return -1;
  }
  const char* row = Vqnextrow(cursor);
  if (row == nullptr) {
    if (lib_status == kStatusOk) set_status(kStatusEndOfData);
    return -1;
  }
  int32_t length = cursor->row_bytes > 0 ? cursor->row_bytes : 0;
  if (length > size) {
    set_status(kStatusParameterRange);
    return -1;
  }
  std::memcpy(destination, row, static_cast<size_t>(length));
  return static_cast<int16_t>(length);
}

int16_t Vqclosetable(TableCursor* cursor) {
  if (refuse_before_start()) return 0;
  if (!cursor_is_open(cursor)) {
    set_status(kStatusInvalidTable);
    return 0;
  }
  free_where(cursor->where);
  cursor->where = nullptr;
  return close_opened_table(cursor);
}
