// dictionary/name_rows.h: the rows of a system table grouped by their name columns, read once.
// (Moved here from dictdoc/ with the decoders that use it.)
// The forms, reports and computed-column look-ups select rows by name ("WHERE FNAME EQ name"),
// one selection per name, each a scan of the whole table: for a large dictionary the look-ups
// together would grow with the square of its size. NameRows reads the table once and answers
// each name from memory, in the plain case in which the answer is certain to be the one the
// selection gives:
//   - no other process can change the database (it is open without locking);
//   - the library's blank, delimiter and quote characters are the usual ' ', ',' and '"', and the
//     null text begins with a character that is no letter or digit;
//   - each name column exists, is TEXT of 8 characters at the offset given and has no index (an
//     index hands out its rows in its own order);
//   - every row is read to the end of the table, and every name field of every row is letters
//     and digits followed by blanks (or all blanks);
//   - the names asked for are 1-8 letters and digits.
// Then a row is selected exactly when each of its name fields equals the name asked for, compared
// as the library compares text (letter case ignored unless the database's case_sensitive setting
// is on), and the selection's rows are the table's rows in chain order. Outside the plain case
// `usable` is false, or rows_named() answers null for the name, and the caller selects as before.
#ifndef VESPRA_DICTIONARY_NAME_ROWS_H
#define VESPRA_DICTIONARY_NAME_ROWS_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dblib/dblib.h"
#include "dictionary/names.h"

struct NameColumn {
  const char* name;  // the column, as the selection names it
  int offset;        // its byte offset in the row
};

struct NameRows {
  bool usable = false;
  bool fold = true;  // names compared without regard to case
  std::vector<StoredRow> rows;                                   // in chain order
  std::unordered_map<std::string, std::vector<size_t>> by_names;  // key_of() -> rows
};

NameRows load_name_rows(DbHandle* db, const char* table, const std::vector<NameColumn>& columns);

// The positions in rows.rows of the rows that the selection by these names (one per name
// column, as stored: up to 8 characters, blank-padded or not) gives, or null when the table is
// not usable or a name is not plain. An empty list means no row is selected.
const std::vector<size_t>* rows_named(const NameRows& rows, const std::vector<std::string>& names);

#endif  // VESPRA_DICTIONARY_NAME_ROWS_H
