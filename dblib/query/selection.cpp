// dblib/query/selection.cpp: a cursor's selection: attaching it, and what it says about each live
// row the cursor reads.
// The row is tested against the compiled clause; a passing row counts as matched and advances the
// cursor's row counter, then COUNT decides on that counter, and a LIMIT counts the rows handed
// out. Once a LIMIT of n has handed out n rows (or at once for LIMIT 0) the selection can select
// nothing more and the scan ends.
#include "dblib/query/selection.h"

#include "dblib/base/status.h"
#include "dblib/query/index_choice.h"
#include "dblib/query/where_eval.h"
#include "dblib/query/where_parser.h"
#include "dblib/query/where_program.h"

namespace dblib {

int attach_where(TableCursor* cursor, int32_t room_length, const char* text, int length) {
  WhereProgram* program = new_where(cursor, room_length);
  cursor->where = program;
  int status = parse_where(program, text, length);
  if (status == 0) {
    cursor->row_counter = 0;
    if (!choose_index(cursor)) status = kStatusBadValue;
  }
  if (status != 0) {
    cursor->where = nullptr;
    free_where(program);
    cursor->index_scan_active = 0;
  }
  return status;
}

int clause_accepts(TableCursor* cursor, const uint8_t* row, int row_bytes) {
  WhereProgram* p = cursor->where;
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

}  // namespace dblib
