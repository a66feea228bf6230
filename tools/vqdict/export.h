// tools/vqdict/export.h: vqdict export, a database's rows into SQLite or CSV files.
// Every user table the user may read is written row by row (system tables and views are not: the
// dictionary documents them); a table the user may not read is left out with a note. Each table
// is read as itself (by its directory position, so tables whose names differ only in case are
// each read), with the column count its directory entry states.
//   SQLite  one table per table, named as in the database (see export_names() for names equal
//           but for case), its columns with their SQLite types (export_values.h), an index for
//           each indexed column; the documentation tables vqdict_tables, vqdict_columns,
//           vqdict_computed, vqdict_views, vqdict_view_columns, vqdict_rules,
//           vqdict_rule_conditions, and vqdict_dictionary with the JSON document of
//           `vqdict json`. The file is built under FILE.part and takes its name only when
//           complete (a failed export removes it and leaves FILE as it was).
//   CSV     one file per table in DIR (made when missing), NAME.csv with the name's bytes other
//           than letters and digits written as _XX; a header line of column names; RFC 4180:
//           CR LF line ends, a field with a comma, quote, CR or LF between double quotes with its
//           quotes doubled; a null value is an empty field, an empty text "" (quoted); beside the
//           files dictionary.json, the JSON document of `vqdict json`. Every file is staged and
//           takes its name when the whole export is complete; a DIR with an earlier export is
//           refused unless --force.
// Guarantees:
//   1. The rows read from each table are counted against the rows written (SQLite: counted back
//      from the file) and against the table directory's row count; the document's closing line
//      says whether every count matches.
//   2. A table that fails part-way (the library's status), a value that cannot be read (written
//      as null) or counts that differ end the run with a code other than 0, and are named.
//   3. No file the run reads is written over (kVqdictUsage).
#ifndef VESPRA_TOOLS_VQDICT_EXPORT_H
#define VESPRA_TOOLS_VQDICT_EXPORT_H

#include "tools/vqdict/vqdict.h"

int run_export(const VqdictArgs& args, VqdictRun* run);

#endif  // VESPRA_TOOLS_VQDICT_EXPORT_H
