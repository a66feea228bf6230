// dblib/query/selection.h: a cursor's selection: attaching a compiled WHERE clause, and what it
// says about each live row.
// Vqwhere() and a sub-select attach their clause with attach_where(); Vqnextrow() asks
// selection_accepts() about every live row the cursor's walk reads from the chain or an index.
#ifndef VESPRA_DBLIB_QUERY_SELECTION_H
#define VESPRA_DBLIB_QUERY_SELECTION_H

#include <cstdint>

#include "dblib/dblib.h"
#include "dblib/query/where_eval.h"
#include "dblib/query/where_program.h"

namespace dblib {

// True when the selection can select no further row (a LIMIT that has handed out its rows), so
// the scan can end before reading another row.
inline bool selection_exhausted(const TableCursor* cursor) {
  const WhereProgram* p = cursor->where;
  return p != nullptr && p->limit_given && p->limit_counter <= 0;
}
// Counts a row that a clause without COUNT has passed, as it is handed out: it is matched and
// counted, and counts down a LIMIT.
inline void count_passed_row(TableCursor* cursor, WhereProgram* p) {
  ++cursor->matched;
  ++cursor->row_counter;
  if (p->limit_counter > 0) --p->limit_counter;
}
// selection_accepts() for a cursor with a WHERE clause.
int clause_accepts(TableCursor* cursor, const uint8_t* row, int row_bytes);
// Tests a live row (row_bytes bytes) against the cursor's selection and runs the COUNT and LIMIT
// post-test; counts matched rows. Returns 1 to hand the row out, 0 to skip it, -1 when the
// selection can select no further row (the scan ends with end of data).
inline int selection_accepts(TableCursor* cursor, const uint8_t* row, int row_bytes) {
  WhereProgram* p = cursor->where;
  if (p == nullptr) {
    ++cursor->matched;
    return 1;
  }
  // A clause that has its evaluation plan has no COUNT (a plan is made only without one): the row
  // passes by the clause alone.
  if (p->plan_state == 1) {
    if (selection_exhausted(cursor)) return -1;
    if (eval_planned_row(p, row, row_bytes) != 1) return 0;
    count_passed_row(cursor, p);
    return 1;
  }
  return clause_accepts(cursor, row, row_bytes);
}
// Compiles text (length characters, the clause after its WHERE keyword) into a new selection of
// the cursor, with the room of a clause of room_length characters, and chooses an index for it;
// the cursor's row counter starts at 0. Returns 0, or the status of the failure, after which the
// cursor has no selection (and follows no index). The cursor must have none when this is called.
int attach_where(TableCursor* cursor, int32_t room_length, const char* text, int length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_SELECTION_H
