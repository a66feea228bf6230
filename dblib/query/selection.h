// dblib/query/selection.h: a cursor's selection: attaching a compiled WHERE clause, and what it
// says about each live row.
// Vqwhere() and a sub-select attach their clause with attach_where(); Vqnextrow() runs the
// clause's plan over the rows the cursor's walk hands out and lets counts_in() count the rows it
// passes.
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
// For a row the clause has passed: counts it as matched and advances the cursor's row counter,
// then lets COUNT decide on that counter; a row it hands out counts down a LIMIT. True when the
// row is handed out.
inline bool counts_in(TableCursor* cursor, WhereProgram* p) {
  ++cursor->matched;
  ++cursor->row_counter;
  if ((p->count_numeric_given || p->count_last_given) && count_conditions(p, cursor->row_counter) != 1)
    return false;
  if (p->limit_counter > 0) --p->limit_counter;
  return true;
}
// Tests a live row (row_bytes bytes) against the cursor's selection and runs the COUNT and LIMIT
// post-test; counts matched rows. Returns 1 to hand the row out, 0 to skip it, -1 when the
// selection can select no further row (the scan ends with end of data).
inline int selection_accepts(TableCursor* cursor, const uint8_t* row, int row_bytes) {
  WhereProgram* p = cursor->where;
  if (p == nullptr) {
    ++cursor->matched;
    return 1;
  }
  if (selection_exhausted(cursor)) return -1;
  if (eval_row(p, row, row_bytes) != 1) return 0;
  return counts_in(cursor, p) ? 1 : 0;
}
// Compiles text (length characters, the clause after its WHERE keyword) into a new selection of
// the cursor, with the room of a clause of room_length characters, and chooses an index for it;
// the cursor's row counter starts at 0. Returns 0, or the status of the failure, after which the
// cursor has no selection (and follows no index). The cursor must have none when this is called.
int attach_where(TableCursor* cursor, int32_t room_length, const char* text, int length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_SELECTION_H
