// tools/vqdump/view_dump.h: a view in vqdump's dump: its definition, from the dictionary model
// (the tables each view column comes from, and the WHERE clause), and its rows as the view
// selects them.
// The library keeps no rows for a view (its directory entry has none), so the rows are selected
// here: for a view that draws from one table, the rows of that table that the stored WHERE
// clause selects (and --where, when given, as well), with the view's columns in its order. A view
// that joins several tables, one without a definition, one whose definition or source table this
// user may not read, and one whose stored clause the library does not take get a line saying
// plainly that its rows are not shown and why.
// Guarantees:
//   1. "(no rows)" stands only where the rows were selected and none matched.
//   2. The definition and the reason shown never hold a control byte (names are escaped as the
//      dump escapes them).
#ifndef VESPRA_TOOLS_VQDUMP_VIEW_DUMP_H
#define VESPRA_TOOLS_VQDUMP_VIEW_DUMP_H

#include <string>

#include "common/checked_output.h"
#include "dblib/dblib.h"
#include "dictionary/dictionary.h"

// The definition of view `name` (as the directory holds it), indented under its columns.
void print_view_definition(CheckedOutput* out, const Dictionary& dict, const std::string& name);

// The rows of view `name` (at most `limit`), below its "Rows of" line; `where` is the user's
// clause ("WHERE ...") or null. False on a failure of the library or of the user's clause (the
// message is on standard error).
bool print_view_rows(CheckedOutput* out, DbHandle* db, const Dictionary& dict,
                     const std::string& name, const char* where, long limit);

#endif  // VESPRA_TOOLS_VQDUMP_VIEW_DUMP_H
