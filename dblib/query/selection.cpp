// dblib/query/selection.cpp: attaching a cursor's selection: the clause compiled into a new
// program, and the index chosen for it. (What the selection says about each row is
// selection.h's: a passing row counts as matched and advances the cursor's row counter, then
// COUNT decides on that counter, and a LIMIT counts the rows handed out; once a LIMIT of n has
// handed out n rows, or at once for LIMIT 0, the selection can select nothing more.)
#include "dblib/query/selection.h"

#include "dblib/base/status.h"
#include "dblib/query/index_choice.h"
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

}  // namespace dblib
