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
// The chunks select_rows() takes a batch in when it picks rows out without a guess: the first,
// and the largest it grows to while no row is taken.
constexpr int32_t kFirstChunk = 4;
constexpr int32_t kLargestChunk = 32;

// Whether the rows the plan's first step has looked at in this scan were kept (not settled
// false) too often and too seldom for a guess on the next one to be right mostly: between an
// eighth and seven eighths of them, once it has looked at enough.
inline bool first_step_unpredictable(const WhereProgram* p) {
  return p->first_tested >= 256 && p->first_kept * 8 >= p->first_tested &&
         p->first_kept * 8 <= p->first_tested * 7;
}

// Counts rows the first step looked at and kept; the counts halve as they grow, so that they
// follow the rows the scan reads now.
inline void count_first_step(WhereProgram* p, int32_t tested, int32_t kept) {
  p->first_tested += tested;
  p->first_kept += kept;
  if (p->first_tested > (1 << 16)) {
    p->first_tested /= 2;
    p->first_kept /= 2;
  }
}

// The rest of the plan for a live row whose first step led to `next` (a later step, kPlanTrue or
// kPlanFalse): the step the first's true branch leads to taken with its kind known, then the
// steps a load and a compare settle, then eval_plan(). True when the row passes.
template <int SecondKind>
[[gnu::always_inline]] inline bool passes_from(WhereProgram* p, const PlanStep* steps, int32_t next,
                                               int32_t second_at, const PlanStep& second,
                                               const uint8_t* row, int length) {
  if (next == second_at) next = kind_target<SecondKind>(second, second_at, row, length);
  while (next >= 0) {
    const int32_t quick = quick_target(steps[next], row, length);
    if (quick == kPlanUnsettled) break;
    next = quick;
  }
  if (next == kPlanFalse) return false;
  return next < 0 || eval_plan(p, steps, next, row, length) == 1;
}

// The plan loop of Vqnextrow() for a cursor with a WHERE clause: the walk hands out the rows from
// where it stands in batches (next_rows()), the plan decides them by their bytes alone, and the
// walk is told which row is taken (the first live row the plan passes and the selection counts
// in), or that a batch is passed. The plan's first step, and the step its true branch leads to,
// are taken with their kinds known for the whole scan (kind_target()). While the first step's
// outcome is hard to guess (first_step_unpredictable()), it picks out the rows of a chunk that it
// does not settle false without a branch on their values, and the plan goes on with those alone.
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
    auto take = [&](const RowSpan* span) {
      return reinterpret_cast<const char*>(take_row(cursor, &batch, static_cast<int32_t>(span - batch.spans)));
    };
    if (FirstKind == kStepGeneral || !first_step_unpredictable(p)) {
      // A deleted row's bytes lie in the window too: the first step may look at them before the
      // row is passed over.
      int32_t kept = 0;
      for (const RowSpan* span = batch.spans; span != end; ++span) {
        const int32_t next = kind_target<FirstKind>(first, start, span->bytes, span->length);
        if (FirstKind != kStepGeneral && next == kPlanFalse) continue;
        ++kept;
        if (!span->live() || !passes_from<SecondKind>(p, steps, next, second_at, second, span->bytes, span->length) ||
            !counts_in(cursor, p))
          continue;
        if constexpr (FirstKind != kStepGeneral) count_first_step(p, static_cast<int32_t>(span - batch.spans) + 1, kept);
        return take(span);
      }
      if constexpr (FirstKind != kStepGeneral) count_first_step(p, batch.count, kept);
    } else {
      int32_t chunk = kFirstChunk;
      for (const RowSpan* span = batch.spans; span != end;) {
        const RowSpan* const chunk_end = end - span > chunk ? span + chunk : end;
        if (chunk < kLargestChunk) chunk *= 2;
        uint8_t place[kLargestChunk];
        int32_t target[kLargestChunk];
        int32_t kept = 0;
        for (const RowSpan* s = span; s != chunk_end; ++s) {
          const int32_t t = kind_target_unguessed<FirstKind>(first, start, s->bytes, s->length);
          place[kept] = static_cast<uint8_t>(s - span);
          target[kept] = t;
          kept += t != kPlanFalse;
        }
        count_first_step(p, static_cast<int32_t>(chunk_end - span), kept);
        for (int32_t k = 0; k < kept; ++k) {
          const RowSpan* row_span = span + place[k];
          if (row_span->live() &&
              passes_from<SecondKind>(p, steps, target[k], second_at, second, row_span->bytes, row_span->length) &&
              counts_in(cursor, p))
            return take(row_span);
        }
        span = chunk_end;
      }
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
