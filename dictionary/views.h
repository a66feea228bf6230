// dictionary/views.h: the definitions of views, decoded from VIEWS and VIEWWHER.
// (Moved here from dictdoc/.) The documenter selects the rows of one view at a time, as the
// tables are at that moment (read_view_lines(), read_view_where()); the dictionary model reads
// each table once and decodes its rows with add_view_row() and decode_view_where().
// VIEWS row: 0-7 VIEWNAME, 8-15 the view column, 16-23 the table that column comes from
// (names blank-padded); consecutive rows with the same view column give that column's further
// tables.
// VIEWWHER row (16-bit words little-endian): 0-7 VIEWNAME, 12-13 N, the number of tokens of the
// view's WHERE clause; from byte 16 N words with each token's one-based 4-byte slot, then N words
// with each token's length, then the slots: slot s starts at byte 16 + 4N + 4(s - 1), and a token's
// text runs on through the slots behind it.
// Guarantees:
//   1. Only rows of exactly the given view name (8 characters, case matters) are taken.
//   2. Reading a VIEWWHER row never leaves the row; a row whose arrays or slots do not fit in it
//      gives no clause.
//   3. A VIEWWHER row whose name field is all blanks or holds a NUL belongs to no view.
#ifndef VESPRA_DICTIONARY_VIEWS_H
#define VESPRA_DICTIONARY_VIEWS_H

#include <string>
#include <vector>

#include "dblib/dblib.h"

struct ViewLine {
  std::string column;               // 8 characters, blank-padded
  std::vector<std::string> tables;  // trailing blanks removed; the first is the column's table
  std::string first_table;          // 8 characters, blank-padded
};

// Adds one VIEWS row (at least 24 bytes) to the lines of its view: to the last line when it
// names the same view column, else as a new line.
void add_view_row(std::vector<ViewLine>* lines, const uint8_t* row);

// The lines of view `name` (8 characters, blank-padded) in VIEWS order, one per view column, with
// the tables of consecutive rows for the same column gathered on one line. An empty list when
// VIEWS cannot be opened.
std::vector<ViewLine> read_view_lines(DbHandle* db, const std::string& name);

struct WhereToken {
  std::string text;     // as stored; a NUL ends it early
  bool has_blank;       // the stored characters hold a blank: the token was a quoted value
};

// Whether a VIEWWHER row (at least 8 bytes) can belong to a view: its name field is neither all
// blanks nor holds a NUL.
bool view_where_row_named(const uint8_t* row);
// The tokens of a VIEWWHER row of `length` bytes (its name not checked). False when its arrays
// or a token's characters do not fit in the row.
bool decode_view_where(const uint8_t* row, int length, std::vector<WhereToken>* tokens);

// The stored WHERE clause of view `name` as tokens. False when VIEWWHER is missing, has no row
// for exactly this view, or holds a row that does not fit.
bool read_view_where(DbHandle* db, const std::string& name, std::vector<WhereToken>* tokens);

// The tokens as one clause: every token followed by one blank, a token holding a blank between
// double quotes.
std::string where_tokens_text(const std::vector<WhereToken>& tokens);

// The tokens as the words of a clause the library takes on db (names.h where_clause()): a token
// stored from a quoted value (one holding a blank), or one that holds the database's blank,
// delimiter or quote character, in the database's quote character (where_text_value()). False
// when such a token cannot be written (the database has no quote character).
bool view_where_words(const DbHandle* db, const std::vector<WhereToken>& tokens,
                      std::vector<std::string>* words);

// The clause as the report writes it: every token followed by one blank, a token holding a blank
// between double quotes; "" unless the clause's first token is `column` (8 characters,
// blank-padded).
std::string view_where_text(DbHandle* db, const std::string& name, const std::string& column);

#endif  // VESPRA_DICTIONARY_VIEWS_H
