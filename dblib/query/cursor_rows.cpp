// dblib/query/cursor_rows.cpp: the rows a cursor hands out: Vqnextrow(), Vqfetch(), Vqfetchn(),
// and Vqclosetable(), which frees the cursor's selection before the storage layer closes it.
// Vqnextrow() takes the live rows of the cursor's walk (storage's next_live_row()) and puts every
// row from the chain or an index to the cursor's selection; rows of an attached sorted order are
// handed out as they come. A selection that can select nothing more (a LIMIT that has handed out
// its rows) ends the scan before another row is read.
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
#include "dblib/query/where_program.h"
#include "dblib/storage/access/access.h"
#include "dblib/storage/open/open_table.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rows/row_walk.h"

using namespace dblib;

namespace {

// The selection of a cursor whose clause has its plan made, as the walk's loop asks it: the plan
// reads the row and the program only, so the walk need not set the cursor to the rows it refuses.
// decide(p, row, row_bytes) is the plan's result for the row.
template <typename Decide>
struct SelectPlanned {
  static constexpr bool kByRowAlone = true;
  TableCursor* cursor;
  WhereProgram* p;   // cursor->where
  Decide decide;
  int operator()(const uint8_t* row, int row_bytes) const {
    if (decide(p, row, row_bytes) != 1) return 0;
    count_passed_row(cursor, p);
    return 1;
  }
};
template <typename Decide>
SelectPlanned(TableCursor*, WhereProgram*, Decide) -> SelectPlanned<Decide>;

// Vqnextrow() for a cursor with a WHERE clause. The rows of the chain that lie in the window
// already read are put to the selection as the walk passes them; the others as they come back
// from the walk.
[[gnu::noinline]] const char* next_selected_row(TableCursor* cursor) {
  auto select = [cursor](const uint8_t* row, int row_bytes) {
    return selection_accepts(cursor, row, row_bytes);
  };
  // A clause with its plan made: rows are decided by the plan alone, and the selection cannot
  // become exhausted while the walk passes over refused rows (only a passing row counts down a
  // LIMIT), so the walk's loop asks the plan and nothing else. A plan led by an INTEGER step has
  // a loop of its own that holds that step in registers.
  PlanInt32Lead lead{};
  const bool int32_lead = cursor->where->plan_state == 1 && plan_int32_lead(cursor->where, &lead);
  SelectPlanned select_planned{cursor, cursor->where,
                               [](WhereProgram* p, const uint8_t* row, int row_bytes) {
                                 return eval_plan(p, row, row_bytes);
                               }};
  SelectPlanned select_int32_lead{cursor, cursor->where,
                                  [lead](WhereProgram* p, const uint8_t* row, int row_bytes) {
                                    return eval_plan_int32_lead(p, lead, row, row_bytes);
                                  }};
  for (;;) {
    if (cursor->sorted == nullptr && selection_exhausted(cursor))
      return end_cursor_scan(cursor, kStatusEndOfData);
    bool from_sorted = false;
    int selected = 0;
    const uint8_t* row =
        int32_lead ? next_live_row(cursor, &from_sorted, select_int32_lead, &selected)
        : cursor->where->plan_state == 1
            ? next_live_row(cursor, &from_sorted, select_planned, &selected)
            : next_live_row(cursor, &from_sorted, select, &selected);
    if (row == nullptr) return nullptr;
    if (!from_sorted) {
      int verdict = selected != 0 ? selected : selection_accepts(cursor, row, cursor->row_bytes);
      if (verdict < 0) return end_cursor_scan(cursor, kStatusEndOfData);
      if (verdict == 0) continue;
    }
    return reinterpret_cast<const char*>(row);
  }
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
  // Without a WHERE clause every live row is handed out and counts as matched; the walk is
  // instantiated apart for it, so that the full scan's loop carries nothing of the selection.
  if (cursor->where == nullptr) {
    auto every_row = [cursor](const uint8_t*, int) {
      ++cursor->matched;
      return 1;
    };
    bool from_sorted = false;
    int taken = 0;
    const uint8_t* row = next_live_row(cursor, &from_sorted, every_row, &taken);
    if (row != nullptr && !from_sorted && taken == 0) ++cursor->matched;
    return reinterpret_cast<const char*>(row);
  }
  return next_selected_row(cursor);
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
