// tools/vqbuild/csv_import.h: rows in bulk from a CSV file.
// The file is read whole and parsed in place: fields separated by commas, records by line ends
// (LF or CR LF); a field that starts with a double quote runs to the closing quote and may hold
// commas, line ends and doubled quotes. Blanks around an unquoted field are kept out of it, as in
// a row line. Each record becomes one row through the table's RowEncoder; errors name the
// description line of the import and the CSV line. With a progress line, the share of the file
// read and the rows so far are shown on it, and the line is cleared when the import ends.
#ifndef VESPRA_TOOLS_VQBUILD_CSV_IMPORT_H
#define VESPRA_TOOLS_VQBUILD_CSV_IMPORT_H

#include "common/progress.h"
#include "tools/vqbuild/model.h"
#include "tools/vqbuild/row_encoder.h"

void import_csv(const DatabaseSpec& db, const TableSpec& table, const ImportSpec& import,
                RowEncoder* encoder, EncodedRows* rows, ProgressLine* progress);

#endif  // VESPRA_TOOLS_VQBUILD_CSV_IMPORT_H
