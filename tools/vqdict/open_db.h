// tools/vqdict/open_db.h: opening the databases vqdict reads, what of their dictionary could not
// be read, and writing what it makes.
// Guarantees:
//   1. A database that cannot be opened is reported with the library's own status text and
//      code ("SHOP: Database not found (status 1)"); nothing is left half open.
//   2. The user is set before anything is read, so every table is read with that user's rights.
#ifndef VESPRA_TOOLS_VQDICT_OPEN_DB_H
#define VESPRA_TOOLS_VQDICT_OPEN_DB_H

#include <string>

#include <vector>

#include "dblib/dblib.h"
#include "dictionary/dictionary.h"

// The library's current status as "Text (status N)".
std::string library_status_text();

// Opens database `base` of the given kind (0: kind 1, else kind 2) and makes `user` the current
// user when it is not "". Null, with the reason in *why, when it cannot be opened.
DbHandle* open_database(const std::string& base, int kind, const std::string& user, std::string* why);

// The system tables of the dictionary that this user may not read, in name order.
std::vector<std::string> unreadable_tables(const Dictionary& dict);
// What could not be read for another reason, one text each ("RULES: Disk read error (status
// 14)"): the system tables in the order COMPCOLS, VIEWS, VIEWWHER, RULES, FORMS, REPORTS, then
// anything else.
std::vector<std::string> damaged_tables(const Dictionary& dict);

// Writes bytes to the file at path (created or truncated). False, with the reason in *why.
bool write_whole_file(const std::string& path, const std::string& bytes, std::string* why);

#endif  // VESPRA_TOOLS_VQDICT_OPEN_DB_H
