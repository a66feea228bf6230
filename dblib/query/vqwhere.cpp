// dblib/query/vqwhere.cpp: Vqwhere, attaching a selection to an open cursor.
// The clause is compiled into a new WhereProgram sized from its length; the text before the
// word WHERE (or any prefix of it, such as W) is ignored. A cursor keeps at most one selection:
// a new clause replaces the old one, and after a failure the cursor has none and reads every
// row, while lib_status tells the caller what went wrong.
#include "dblib/query/vqwhere.h"

#include <cstring>

#include "dblib/base/status.h"
#include "dblib/dblib.h"
#include "dblib/query/selection.h"
#include "dblib/query/where_program.h"
#include "dblib/query/where_tokens.h"
#include "dblib/storage/rows/cursors.h"

namespace dblib {

int16_t compile_where_clause(TableCursor* cursor, const char* clause) {
  set_status(kStatusOk);
  if (cursor->where != nullptr) {
    free_where(cursor->where);
    cursor->where = nullptr;
  }
  cursor->index_scan_active = 0;
  if (clause == nullptr) clause = "";
  size_t full_length = std::strlen(clause);
  int length = full_length > 0x7FFFFFF ? 0x7FFFFFF : static_cast<int>(full_length);

  WhereSource src{clause, length, where_chars(cursor->db)};
  for (;;) {
    WhereToken t = next_where_token(&src.pos, &src.remaining, src.chars);
    if (t.length == 0) {
      set_status(kStatusMissingKeyword);
      return 0;
    }
    if (token_is_prefix(t.start, t.length, "WHERE", 1)) break;
  }
  if (cursor->sorted != nullptr) {
    set_status(kStatusSortBeforeWhere);
    return 0;
  }
  int status = attach_where(cursor, length, src.pos, src.remaining);
  if (status != 0) {
    set_status(static_cast<int16_t>(status));
    return 0;
  }
  set_status(kStatusOk);
  return 1;
}

}  // namespace dblib

using namespace dblib;

int16_t Vqwhere(TableCursor* cursor, const char* clause) {
  if (refuse_before_start()) return 0;
  if (!cursor_is_open(cursor)) {
    set_status(kStatusInvalidTable);
    return 0;
  }
  return compile_where_clause(cursor, clause);
}
