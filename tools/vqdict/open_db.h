// tools/vqdict/open_db.h: opening the databases vqdict reads, what of their dictionary could not
// be read, reaching each table of their directory, and writing what it makes.
// Guarantees:
//   1. A database that cannot be opened is reported with the library's own status text and
//      code ("SHOP: Database not found (status 1)"); nothing is left half open.
//   2. The user is set before anything is read, so every table is read with that user's rights.
//   3. A table is reached by its place in the directory (Vqopentableat(), Vqcolumnlistat()), so
//      that of two tables whose names differ only in letter case (abc and ABC, which a database
//      may hold) each is read as itself.
#ifndef VESPRA_TOOLS_VQDICT_OPEN_DB_H
#define VESPRA_TOOLS_VQDICT_OPEN_DB_H

#include <string>
#include <vector>

#include "common/checked_output.h"
#include "common/input_files.h"
#include "dblib/dblib.h"
#include "dictionary/dictionary.h"

// The library's current status as "Text (status N)".
std::string library_status_text();

// Opens database `base` of the given kind (0: kind 1, else kind 2) and makes `user` the current
// user when it is not "". Null, with the reason in *why, when it cannot be opened.
DbHandle* open_database(const std::string& base, int kind, const std::string& user, std::string* why);

// What could not be read for another reason, one text each ("RULES: Disk read error (status
// 14)"): the system tables in the order COMPCOLS, VIEWS, VIEWWHER, RULES, FORMS, REPORTS, then
// anything else; last, each table or view with a column without a name, which ends the
// library's column list early ("T: the column list ends after 1 of its 3 columns (column 2 has
// no name)"), as a reader of that list loses the column and every later one.
std::vector<std::string> damaged_tables(const Dictionary& dict);

// The zero-based place of a table of the dictionary in the table directory.
int directory_position(const Dictionary& dict, const Table& table);

// Adds the three files of an open database to the run's inputs.
void add_database_inputs(const DbHandle* db, InputFiles* inputs);


// Writes bytes to the file at path as one CheckedOutput. False, with the reason in *why.
bool write_whole_file(const std::string& path, const std::string& bytes, OutputStaging staging,
                      std::string* why);

#endif  // VESPRA_TOOLS_VQDICT_OPEN_DB_H
