// dblib/query/selection.cpp: what a cursor's selection says about each live row it reads.
// The row is tested against the compiled clause; a passing row counts as matched and advances the
// cursor's row counter, then COUNT decides on that counter, and a LIMIT counts the rows handed
// out. Once a LIMIT of n has handed out n rows (or at once for LIMIT 0) the selection can select
// nothing more and the scan ends.
#include "dblib/query/selection.h"

#include "dblib/query/where_eval.h"
#include "dblib/query/where_program.h"

bool selection_exhausted(const TableCursor* cursor) {
  const WhereProgram* p = cursor->where;
  return p != nullptr && p->limit_given && p->limit_counter <= 0;
}

int selection_accepts(TableCursor* cursor, const uint8_t* row, int row_bytes) {
  WhereProgram* p = cursor->where;
  if (p == nullptr) {
    ++cursor->matched;
    return 1;
  }
  if (selection_exhausted(cursor)) return -1;
  if (eval_row(p, row, row_bytes) != 1) return 0;
  ++cursor->matched;
  ++cursor->row_counter;
  if ((p->count_numeric_given || p->count_last_given) &&
      count_conditions(p, cursor->row_counter) != 1)
    return 0;
  if (p->limit_counter > 0) --p->limit_counter;
  return 1;
}
