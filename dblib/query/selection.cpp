// dblib/query/selection.cpp: placeholder until the WHERE evaluator lands: every row passes.
#include "dblib/query/selection.h"

int selection_accepts(TableCursor* cursor, const uint8_t*, int) {
  ++cursor->matched;
  return 1;
}

void free_where(struct WhereProgram*) {}
