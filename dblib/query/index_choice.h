// dblib/query/index_choice.h: the index a cursor's selection is read through.
// Vqwhere() calls choose_index() once the clause is compiled; the cursor then walks the rows of
// the chosen key (storage's index walk) instead of its row chain.
#ifndef VESPRA_DBLIB_QUERY_INDEX_CHOICE_H
#define VESPRA_DBLIB_QUERY_INDEX_CHOICE_H

#include "dblib/dblib.h"

namespace dblib {

// Chooses an index for the cursor's selection and sets up the cursor's index state.
// Returns 1, or 0 when the look-up failed (Vqwhere() then reports 305).
int choose_index(TableCursor* cursor);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_INDEX_CHOICE_H
