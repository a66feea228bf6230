// dictionary/names.h: names as the dictionary's readers take them from a database, the system
// tables, and the rows of a system table as the decoders read them.
// Stored names are 8 characters, blank-padded. They are compared exactly (case matters) unless a
// routine says otherwise, and a system table is recognised only under its exact capital name.
// (Moved here from dictdoc/: the documenter's shared routines trim_name(), table_passwords() and
// collect_names() serve the dictionary model and every program that reads a dictionary too.)
// Guarantees:
//   1. where_value() makes a name one value of the clause whatever it holds (blanks, delimiters,
//      parentheses, quotes), or refuses it; for an ordinary name the clause selects the same rows
//      as the name written bare.
//   2. open_system_table() hands out a cursor only on the table of exactly that name, also where a
//      table whose name differs only in case comes first in the directory.
//   3. Rows copied by copy_row() and fetch_row() are at least kMinRowBytes long, zero-filled
//      behind the row, so fixed offsets can be read from any row without leaving the buffer.
//   4. scan_row_names() hands out every row's name field as 8 bytes, the bytes a short row lacks
//      filled with the caller's pad byte; it never reads outside a row buffer.
#ifndef VESPRA_DICTIONARY_NAMES_H
#define VESPRA_DICTIONARY_NAMES_H

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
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

// The look-up key of a name: its first 8 characters (a NUL ends it earlier), trailing blanks
// removed, ASCII letters in capitals unless case_sensitive. Two names have the same key exactly
// when the database takes them for one name.
std::string dictionary_key(std::string_view name, bool case_sensitive);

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
// The same for any text, not cut to a name's 8 characters (a stored token of a WHERE clause).
bool where_text_value(const DbHandle* db, const std::string& text, std::string* value);

// A WHERE clause: "WHERE" and each of words (names, keywords and where_value() values), every
// one after a separator. The library separates words by the database's blank and delimiter
// characters, so the separator is the first of these that cannot be taken for part of a word
// (NUL, letters, digits, "(", ")", "=" and the quote character can); a blank when neither can
// be used, or for a null db.
std::string where_clause(const DbHandle* db, std::initializer_list<std::string> words);
std::string where_clause(const DbHandle* db, const std::vector<std::string>& words);

// The read and modify passwords of a table or view from the handle's table directory (exact,
// blank-padded name comparison, the first entry of the name), trimmed; 8 blanks each when the
// name is not there.
struct TablePasswords {
  std::string read;
  std::string modify;
};
TablePasswords table_passwords(const DbHandle* db, const std::string& name);
// Whether a password field holds a password: neither blank nor NONE.
bool password_set(const std::string& password);

// Opens the system table of exactly this name. Null when it cannot be opened, or when the
// library's case-blind look-up found a table whose name differs in case (which is then closed).
TableCursor* open_system_table(DbHandle* db, const char* name);
// The columns of the table whose directory entry has exactly this name (case counts), as
// Vqcolumnlist() lists them, but found by the entry's place (Vqcolumnlistat()): of two tables
// whose names differ only in case, a name finds the first. Freed with Vqfree(); null with the
// library's status (5 when no entry has the name).
void* entry_column_list(DbHandle* db, const char* name);

// One row of a table as the decoders read it: its bytes, then zeros up to at least kMinRowBytes
// (which are also the first bytes of the fetch_row() buffer of the same row).
struct StoredRow {
  std::vector<uint8_t> bytes;
  int length = 0;  // the row's own length
};

// A row buffer for one cursor: room for its longest row (at most DBLIB_MAX_ROW_BYTES and a spare
// byte), never less than kMinRowBytes.
std::vector<uint8_t> row_buffer_for(const TableCursor* cursor);
// Vqfetch into buffer (from row_buffer_for); zero-fills the buffer behind the row. False at the
// end of the table or on a failure.
bool fetch_row(TableCursor* cursor, std::vector<uint8_t>* buffer);
// The row that Vqnextrow returned, copied with the same zero padding; *length is its length.
std::vector<uint8_t> copy_row(const TableCursor* cursor, const char* row, int* length);
StoredRow stored_row(const TableCursor* cursor, const char* row);

// 16-bit little-endian word at byte offset of a row.
int16_t row_word(const uint8_t* row, int offset);

// Reads the cursor's rows with Vqfetch and hands take() the name field of each (its first 8
// bytes; those a row shorter than 8 bytes lacks are `pad`), skipping a name that equals the one
// before it (the first row's predecessor counts as 8 blanks). take() returns false to stop.
// Returns true when the rows ran out at the end of the table (status -1), false when take()
// stopped or the library failed.
bool scan_row_names(TableCursor* cursor, char pad, const std::function<bool(const char* name)>& take);

// The distinct 8-character names in the first 8 bytes of every row the cursor delivers through
// Vqfetch, sorted ignoring letter case (names equal but for case keep their reading order).
// Throws std::bad_alloc when memory runs out.
std::vector<std::string> collect_names(TableCursor* cursor);

#endif  // VESPRA_DICTIONARY_NAMES_H
