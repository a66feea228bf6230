// dictionary/dictionary.h: a database's whole dictionary, read once through dblib/dblib.h into one
// model that every reader of a dictionary shares (vqdict, vqlint, and the site generator to come).
// It holds: every table of the table directory (user tables, views and system tables) with its
// columns, types, lengths, positions, index marks and row count; the computed columns with their
// decoded expressions (COMPCOLS); the views with their columns, the tables they draw from and
// their decoded WHERE clause (VIEWS, VIEWWHER); the rules with their conditions and messages
// (RULES); the forms with their tables (FORMS); the reports (REPORTS); the stored settings; and
// for every table and view whether a password is set, never the password itself.
// Each system table is read once, in one pass, by the decoders of dictionary/ (names,
// computed_columns, views, rules_list, forms), which the documenter also uses one look-up at a
// time.
// Guarantees:
//   1. Every table of the directory is in `tables`, in directory order, with the column count the
//      directory states (none for a count below 1) and those columns in their order.
//   2. A system table that the directory holds but that cannot be read to its end (the user may
//      not read it, or the library fails) leaves its part of the model empty and is named in
//      `gaps` with the library's status; nothing is decoded from a table read in part.
//   3. Order is fixed by content: views, forms and reports by name (byte order), computed columns
//      by table and column, rules by number and then by their order in RULES; equal keys keep
//      reading order.
//   4. Each table lists what refers to it (the rules that check it, the views that draw from it,
//      the forms and reports that use it, its computed columns), each once, as positions in the
//      model's lists; the links together are no more than the references the dictionary holds.
//   5. find_table() finds a table as the database does: over 8 characters, trailing blanks not
//      counting, letter case ignored unless the case_sensitive setting is on, the first of the
//      directory; in constant time.
#ifndef VESPRA_DICTIONARY_DICTIONARY_H
#define VESPRA_DICTIONARY_DICTIONARY_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dblib/dblib.h"
#include "dictionary/computed_columns.h"
#include "dictionary/rules_list.h"
#include "dictionary/views.h"

struct Column {
  std::string name;      // trailing blanks removed
  int type = 0;          // type code as stored (a negative code is read by its absolute value)
  int length = 0;
  int position = 0;      // one-based order in the table
  int offset = 0;        // byte offset of the value in the row
  bool indexed = false;
  int computed = -1;     // its entry in Dictionary::computed, -1 when it is not computed
};

enum class TableKind {
  kTable,    // a user table
  kView,     // a view (its row count is negative)
  kSystem,   // RULES, PASSTAB, REPORTS, VIEWWHER, VIEWCOND, COMPCOLS, FORMS or VIEWS
};

struct Table {
  std::string name;      // as the directory holds it, trailing blanks removed
  TableKind kind = TableKind::kTable;
  int32_t rows = 0;      // as the directory states (negative for a view)
  bool read_password = false;    // a read password is set
  bool modify_password = false;
  std::vector<Column> columns;
  // What refers to the table, as positions in the lists of the Dictionary.
  std::vector<int> rules;     // the rules that check it
  std::vector<int> views;     // the views that draw from it
  std::vector<int> forms;     // the forms that use it
  std::vector<int> reports;   // the reports written for it
  std::vector<int> computed;  // its computed columns
};

struct Computed {
  std::string table, column;  // trailing blanks removed
  std::string expression;     // as the documenter writes it
  std::vector<ComputedOperand> operands;
};

struct ViewColumn {
  std::string name;
  int type = 0;          // from the view's own column list; 0 when that does not have the column
  int length = 0;
  std::vector<std::string> tables;  // the tables the column comes from
};

struct View {
  std::string name;
  bool in_directory = false;  // the table directory holds the view
  bool defined = false;       // VIEWS holds rows for it
  bool read_password = false, modify_password = false;
  std::vector<ViewColumn> columns;  // from VIEWS; without rows there, the directory's columns
  std::vector<std::string> source_tables;  // the tables of its columns, each once, in order
  bool has_where = false;     // VIEWWHER holds its clause
  std::vector<WhereToken> where_tokens;
  std::string where;          // the tokens separated by single blanks, quoted ones in '"'
};

struct RuleTarget {
  std::string table, message;  // trailing blanks removed
};

struct Rule {
  int number = 0;
  std::vector<RuleCondition> conditions;
  std::string text;                 // the conditions as one line
  std::vector<RuleTarget> targets;  // one per closing row: the tables the rule checks
};

struct Form {
  std::string name;
  std::vector<std::string> tables;
  bool complete = true;  // false when FORMS ends inside the form
};

struct Report {
  std::string name, table;
};

struct Settings {
  int16_t option_flags[4] = {};
  double compare_tolerance = 0;  // the stored 4-byte real, as the shortest decimal that reads back
  std::string special_chars[6];
  std::string null_text, date_format, time_format, currency_symbol;
  int day_pos = 0, month_pos = 0, year_pos = 0;
  int hour_pos = 0, minute_pos = 0, second_pos = 0;
  int currency_words[4] = {};
  int stored_option = -1;  // read_stored_option(): 1, 0, or -1 when it cannot be read
};

// A system table that could not be read, and why.
struct Gap {
  std::string table;
  int16_t status = 0;    // the library's status word then
  std::string message;   // the library's text for it, trailing blanks removed ("" when none)
  bool refused = false;  // the user may not read it (status 6)
};

struct Dictionary {
  int kind = 0;
  bool owner = false;          // the database has an owner
  int format_number = 0;
  bool case_sensitive = false;
  Settings settings;
  std::vector<Table> tables;   // directory order
  std::vector<Computed> computed;
  std::vector<View> views;
  std::vector<Rule> rules;
  std::vector<Form> forms;
  std::vector<Report> reports;
  std::vector<Gap> gaps;       // in the order the system tables are read: RULES, COMPCOLS, VIEWS,
                               // VIEWWHER, FORMS, REPORTS
  std::unordered_map<std::string, int> table_keys;  // dictionary_key() -> first position
};

// Reads the dictionary of an open database as the current user sees it. False, with the
// library's status left as it was, when the table directory cannot be listed (a handle that is
// not open).
bool read_dictionary(DbHandle* db, Dictionary* out);

// The table or view of that name, or null.
const Table* find_table(const Dictionary& dict, std::string_view name);
// The column of that name in the table (compared as find_table compares), or null.
const Column* find_column(const Dictionary& dict, const Table& table, std::string_view name);
// The tables of one kind in name order (byte order; equal names keep directory order).
std::vector<const Table*> tables_by_name(const Dictionary& dict, TableKind kind);
// The gap of that system table, or null.
const Gap* find_gap(const Dictionary& dict, std::string_view table);
// The system tables that this user may not read (the refused gaps), in name order.
std::vector<std::string> refused_tables(const Dictionary& dict);

// The type name of a type code (by its absolute value): "INTEGER" ... "NOTE", or "" outside 1-8.
const char* type_name_of(int type);

#endif  // VESPRA_DICTIONARY_DICTIONARY_H
