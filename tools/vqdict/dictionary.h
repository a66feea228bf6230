// tools/vqdict/dictionary.h: a database's whole dictionary as one plain record.
// read_dictionary() gathers what the documenter decodes (tables and columns from the library's
// lists, computed-column expressions from COMPCOLS, views from VIEWS and VIEWWHER, rules from
// RULES, forms from FORMS, reports from REPORTS) and the stored settings. The JSON, the diff and
// the diagram all work from this record.
// Names and texts are the stored bytes with trailing blanks removed; passwords are never kept,
// only whether one is set.
// Guarantees:
//   1. Order is fixed by content alone: tables, views, forms and reports by name (byte order),
//      computed columns by table and column, rules by number and then by their order in RULES;
//      columns of a table or view keep their order in the table.
//   2. A system table that exists but that the user may not read is named in `unreadable`, and
//      what it holds is simply missing. A system table whose rows the library fails to read is
//      named in `damaged` with the library's status; the rest is what could be decoded. A table
//      or view has the column count its directory entry states; one whose column list ends
//      early (a column without a name) is named in `damaged` too.
//   3. Every system table is read once, in one pass (no look-up per column or per form).
#ifndef VESPRA_TOOLS_VQDICT_DICTIONARY_H
#define VESPRA_TOOLS_VQDICT_DICTIONARY_H

#include <cstdint>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dictdoc/rules_list.h"

struct DictColumn {
  std::string name;
  int type = 0;          // type code as stored (a negative code is read by its absolute value)
  int length = 0;
  int position = 0;      // one-based order in the table
  int offset = 0;        // byte offset of the value in the row
  bool indexed = false;
};

struct DictTable {
  std::string name;
  int directory_position = -1;   // zero-based place in the table directory
  int32_t rows = 0;              // the row count the directory states
  bool read_password = false;    // a read password is set
  bool modify_password = false;
  std::vector<DictColumn> columns;
};

struct DictSystemTable {
  std::string name;
  int32_t rows = 0;
};

struct DictOperand {
  std::string name;
  bool quoted = false;   // written 'NAME', otherwise .NAME
};

struct DictComputed {
  std::string table, column, expression;
  std::vector<DictOperand> operands;
};

struct DictViewColumn {
  std::string name;
  int type = 0;          // 0 when the view's own column list does not have the column
  int length = 0;
  std::vector<std::string> tables;  // the tables the column comes from
};

struct DictView {
  std::string name;
  bool in_directory = false;     // the view has its entry in the table directory
  bool read_password = false, modify_password = false;
  std::vector<DictViewColumn> columns;
  bool has_where = false;
  std::string where;             // the stored clause, tokens separated by single blanks
};

// A rule's condition as the documenter decodes it: connector (0 AND, 1 OR, 2 AND NOT, 3 OR NOT;
// not used by a rule's first condition), column and its table, operator code, and the second
// column with its table or the comparison value.
using DictCondition = RuleCondition;

struct DictRuleTarget {
  std::string table, message;
};

struct DictRule {
  int number = 0;
  std::vector<DictCondition> conditions;
  std::string text;                    // the conditions as one line
  std::vector<DictRuleTarget> targets; // one per closing row: the tables the rule checks
};

struct DictForm {
  std::string name;
  std::vector<std::string> tables;
  bool complete = true;  // false when FORMS ends inside the form
};

struct DictReport {
  std::string name, table;
};

struct DictSettings {
  int16_t option_flags[4] = {};
  double compare_tolerance = 0;
  std::string special_chars[6];
  std::string null_text, date_format, time_format, currency_symbol;
  int day_pos = 0, month_pos = 0, year_pos = 0;
  int hour_pos = 0, minute_pos = 0, second_pos = 0;
  int currency_words[4] = {};
  int stored_option = -1;    // read_stored_option(): 1, 0, or -1 when it cannot be read
};

struct Dictionary {
  int kind = 0;
  bool owner = false;        // the database has an owner
  int format_number = 0;
  DictSettings settings;
  std::vector<DictTable> tables;
  std::vector<DictSystemTable> system_tables;
  std::vector<DictComputed> computed;
  std::vector<DictView> views;
  std::vector<DictRule> rules;
  std::vector<DictForm> forms;
  std::vector<DictReport> reports;
  std::vector<std::string> unreadable;  // system tables this user may not read
  std::vector<std::string> damaged;     // system tables whose rows the library could not read,
                                        // each as "NAME: status text", and tables whose column
                                        // list ends early
};

// Reads the dictionary of an open database as the current user sees it. False (the library's
// status left as it was) when the table list itself cannot be had.
bool read_dictionary(DbHandle* db, Dictionary* out);

// The type name of a type code (by its absolute value): "INTEGER" ... "NOTE", or "" outside 1-8.
const char* type_name_of(int type);
// The operator word of a rule's operator code ("EXISTS", "EQA", ...), or "" for codes without one.
std::string operator_word(int op);
// The connector words of a connector code ("AND", "OR NOT", ...), or "" for other codes.
std::string connector_words(int code);
// One condition as text, with its connector in front unless it is a rule's first condition.
std::string condition_text(const DictCondition& c, bool first);

#endif  // VESPRA_TOOLS_VQDICT_DICTIONARY_H
