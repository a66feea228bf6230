// tools/vqdump/dump_rows.h: the parts of vqdump's dump that tables and views share: the rows a
// cursor selects as lines of values, and the library's status in words.
// Guarantees:
//   1. print_cursor_rows() writes at most `limit` rows, then "(more rows follow)" when there are
//      more, and "(no rows)" only when the walk ended at the end of the rows with none selected.
//   2. Nothing more is read once the output has failed; the output's failure is reported by its
//      close, not here.
#ifndef VESPRA_TOOLS_VQDUMP_DUMP_ROWS_H
#define VESPRA_TOOLS_VQDUMP_DUMP_ROWS_H

#include <string>
#include <vector>

#include "common/checked_output.h"
#include "dblib/dblib.h"

// The library's message for its current status, without the padding of its table.
std::string status_text();
// The library's current status code.
int16_t status_code();
// Writes "vqdump: WHAT: message" (or "vqdump: message") on standard error; returns exit code 1.
int fail(const std::string& what);

// The rows the cursor selects, one line each ("  " and the values of `columns` separated by
// " | "). False when the walk ended on a status other than the end of the rows (left for the
// caller to report).
bool print_cursor_rows(CheckedOutput* out, DbHandle* db, TableCursor* cursor,
                       const std::vector<ColumnListEntry>& columns, long limit);

#endif  // VESPRA_TOOLS_VQDUMP_DUMP_ROWS_H
