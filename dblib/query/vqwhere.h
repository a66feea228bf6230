// dblib/query/vqwhere.h: the work of Vqwhere() on a cursor known to be open.
#ifndef VESPRA_DBLIB_QUERY_VQWHERE_H
#define VESPRA_DBLIB_QUERY_VQWHERE_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Replaces the cursor's selection by the clause "WHERE ..." (text before the keyword is ignored).
// Returns 1, or 0 with the clause's status, after which the cursor has no selection.
int16_t compile_where_clause(TableCursor* cursor, const char* clause);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_VQWHERE_H
