// tools/vqbuild/csv_import.h: rows in bulk from a CSV file.
// The file is read in chunks of 1 MB and parsed as it comes, each row handed on as soon as it is
// made, so an import of any size holds one chunk and one row: fields separated by commas,
// records by line ends (LF or CR LF); a field that starts with a double quote runs to the closing
// quote and may hold commas, line ends and doubled quotes. Blanks around an unquoted field are
// kept out of it, as in a row line; an empty unquoted field is null (in a NOTE column too, where
// a quoted empty field is an empty note). Each record becomes one row through the table's
// RowEncoder; errors name the description line of the import and the CSV line, and a file that
// cannot be read is named with the system's reason. With a progress line, the share of the file
// read and the rows so far are shown on it, and the line is cleared when the import ends.
#ifndef VESPRA_TOOLS_VQBUILD_CSV_IMPORT_H
#define VESPRA_TOOLS_VQBUILD_CSV_IMPORT_H

#include "common/progress.h"
#include "tools/vqbuild/model.h"
#include "tools/vqbuild/row_encoder.h"

void import_csv(const DatabaseSpec& db, const TableSpec& table, const ImportSpec& import,
                RowEncoder* encoder, RowSink* sink, ProgressLine* progress);

#endif  // VESPRA_TOOLS_VQBUILD_CSV_IMPORT_H
