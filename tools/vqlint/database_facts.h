// tools/vqlint/database_facts.h: what the database's dictionary holds, as vqlint checks it.
// The tables and views of the table directory with their columns (Vqcolumnlist), and the
// definitions kept in the system tables, read with the documenter's decoders: the rules
// (RULES), computed columns (COMPCOLS), views (VIEWS, VIEWWHER), forms (FORMS) and reports
// (REPORTS).
// Guarantees:
//   1. A system table that the directory does not hold gives no definitions and is no failure;
//      one that it holds but that cannot be read (the user may not read it, or the library
//      fails) fails the whole read, so that no finding rests on a dictionary read in part.
//   2. find_table() finds a table or view as the database does: over 8 characters, letter case
//      ignored unless the database's case_sensitive setting is on.
#ifndef VESPRA_TOOLS_VQLINT_DATABASE_FACTS_H
#define VESPRA_TOOLS_VQLINT_DATABASE_FACTS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dictionary/computed_columns.h"
#include "dictionary/forms.h"
#include "dictionary/rules_list.h"
#include "dictionary/views.h"

struct ColumnFact {
  std::string name;
  bool indexed = false;
};

struct TableFact {
  std::string name;        // as the directory holds it
  bool is_view = false;    // a view (row count -1)
  bool is_system = false;  // one of the system tables (RULES, FORMS, ...)
  std::vector<ColumnFact> columns;
};

struct ViewFact {
  std::string name;                 // trailing blanks removed
  std::vector<ViewLine> lines;      // its columns and the tables they come from
  std::vector<WhereToken> where;    // its WHERE clause as stored (empty when it has none)
};

struct ComputedFact {
  std::string table;   // EXPREL, trailing blanks removed
  std::string column;  // EXPATT
  ComputedExpression expression;
};

struct ReportFact {
  std::string name;
  std::string table;
};

struct DatabaseFacts {
  bool case_sensitive = false;
  std::vector<TableFact> tables;            // directory order
  std::map<std::string, size_t> by_key;     // name_key -> index in tables (the first one)
  RulesList rules;
  std::vector<ComputedFact> computed;
  std::vector<ViewFact> views;              // the views VIEWS defines, by name
  std::vector<FormRecord> forms;            // names and tables trimmed of their blanks
  std::vector<ReportFact> reports;
};

// Reads the dictionary of an open database. Returns true, or false with the reason.
bool read_database_facts(DbHandle* db, DatabaseFacts* facts, std::string* why);

// The library's status word as a text: its message and its code.
std::string library_status();

// The table or view of that name, or null.
const TableFact* find_table(const DatabaseFacts& facts, const std::string& name);
// The column of that name, or null.
const ColumnFact* find_column(const DatabaseFacts& facts, const TableFact& table,
                              const std::string& name);

#endif  // VESPRA_TOOLS_VQLINT_DATABASE_FACTS_H
