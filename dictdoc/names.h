// dictdoc/names.h: names as the documenter reads them from the database, and the system tables.
// Stored names are 8 characters, blank-padded. The documenter compares them exactly (case
// matters) unless a routine says otherwise, and recognises a system table only under its exact
// capital name.
// Guarantees:
//   1. where_value() makes a name one value of the clause whatever it holds (blanks, delimiters,
//      parentheses, quotes), or refuses it; for an ordinary name the clause selects the same rows
//      as the name written bare.
//   2. open_system_table() hands out a cursor only on the table of exactly that name.
//   3. Rows copied by copy_row() and fetch_row() are at least kMinRowBytes long, zero-filled
//      behind the row, so fixed offsets can be read from any row without leaving the buffer.
#ifndef VESPRA_DICTDOC_NAMES_H
#define VESPRA_DICTDOC_NAMES_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dblib/dblib.h"

constexpr int kNameChars = 8;
constexpr int kMinRowBytes = 128;

// At most 8 characters of field (a NUL ends it earlier), trailing blanks removed.
std::string trim_name(const char* field);
// The first 8 characters of name, padded with blanks to exactly 8.
std::string pad8(const std::string& name);
// Exact comparison of two 8-byte fields.
bool same8(const void* a, const void* b);

// True for the system tables that are never documented as tables: RULES, PASSTAB, REPORTS,
// VIEWWHER, VIEWCOND, COMPCOLS, FORMS and VIEWS, under exactly these capital names.
bool is_system_table(const char* name);

// The name (at most 8 characters, trailing blanks dropped) as one value of a WHERE clause, in
// *value: quoted in the database's quote character with every quote inside doubled, or bare when
// the database has no quote character (its fifth special character is NUL; a null db quotes with
// '"'). False when it has none and the name holds a character that would end or split a bare
// word (blank, the database's blank or delimiter character, "(", ")", "="): such a name cannot
// be selected without changing the clause and counts as not found.
bool where_value(const DbHandle* db, const std::string& name, std::string* value);

// A WHERE clause: "WHERE" and each of words (names, keywords and where_value() values), every
// one after a separator. The library separates words by the database's blank and delimiter
// characters, so the separator is the first of these that cannot be taken for part of a word
// (NUL, letters, digits, "(", ")", "=" and the quote character can); a blank when neither can
// be used, or for a null db.
std::string where_clause(const DbHandle* db, std::initializer_list<std::string> words);

// The read and modify passwords of a table or view from the handle's table directory (exact,
// blank-padded name comparison), trimmed; 8 blanks each when the name is not there.
struct TablePasswords {
  std::string read;
  std::string modify;
};
TablePasswords table_passwords(const DbHandle* db, const std::string& name);
// A password as a heading shows it: "", blanks and "NONE" as they are, any other text as eight
// asterisks unless show is set.
std::string shown_password(const std::string& password, bool show);

// Opens the system table of exactly this name. Null when it cannot be opened, or when the
// library's case-blind look-up found a table whose name differs in case (which is then closed).
TableCursor* open_system_table(DbHandle* db, const char* name);

// A row buffer for one cursor: room for its longest row (at most DBLIB_MAX_ROW_BYTES and a spare
// byte), never less than kMinRowBytes.
std::vector<uint8_t> row_buffer_for(const TableCursor* cursor);
// Vqfetch into buffer (from row_buffer_for); zero-fills the buffer behind the row. False at the
// end of the table or on a failure.
bool fetch_row(TableCursor* cursor, std::vector<uint8_t>* buffer);
// The row that Vqnextrow returned, copied with the same zero padding; *length is its length.
std::vector<uint8_t> copy_row(const TableCursor* cursor, const char* row, int* length);

// 16-bit little-endian word at byte offset of a row.
int16_t row_word(const uint8_t* row, int offset);

// The distinct 8-character names in the first 8 bytes of every row the cursor delivers through
// Vqfetch, sorted ignoring letter case (names equal but for case keep their reading order).
// Throws std::bad_alloc when memory runs out.
std::vector<std::string> collect_names(TableCursor* cursor);

#endif  // VESPRA_DICTDOC_NAMES_H
