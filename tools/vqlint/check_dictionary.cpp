// tools/vqlint/check_dictionary.cpp: the dictionary's definitions against its tables and
// columns, and the index hints.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "dictionary/names.h"
#include "tools/vqlint/checks.h"
#include "tools/vqlint/coverage.h"
#include "tools/vqlint/object_names.h"

namespace {

using ColumnKey = std::pair<std::string, std::string>;  // table key, column key

struct Context {
  const Dictionary& db;
  std::vector<Finding>* out;
  std::set<ColumnKey> in_conditions;   // columns some rule or view condition uses
  // Filled with emplace, so the first reason for a column stays. Rules are checked before views: a
  // column that both look up is explained by the rule.
  std::map<ColumnKey, std::string> looked_up;  // columns a condition looks up, and by whom
};

ColumnKey column_key(const Dictionary& db, const std::string& table, const std::string& column) {
  return {name_key(table, db.case_sensitive), name_key(column, db.case_sensitive)};
}

void add(Context* cx, const char* kind, const std::string& name, const std::string& table,
         const std::string& column, const std::string& text) {
  Finding f;
  f.section = Section::kDictionary;
  f.kind = kind;
  f.name = name;
  f.table = table;
  f.column = column;
  f.text = text;
  cx->out->push_back(std::move(f));
}

// "" when the table has the column, else what is missing.
std::string column_problem(const Dictionary& db, const std::string& table,
                           const std::string& column) {
  const Table* t = find_table(db, table);
  if (t == nullptr) return "the database has no table " + table;
  if (find_column(db, *t, column) == nullptr) return table + " has no column " + column;
  return "";
}

// ---- rules ----

void check_rule_column(Context* cx, const std::string& rule_name,
                       const std::string& column, const std::string& table_written,
                       const std::string& checked) {
  // A condition that names no table means the table the rule checks.
  const std::string table = table_written.empty() ? checked : table_written;
  std::string problem = column_problem(cx->db, table, column);
  if (!problem.empty()) {
    add(cx, "rule", rule_name, table, column,
        "rule " + rule_name + " names " + table + "." + column + ", but " + problem);
    // A column that does not exist is reported and not recorded, so it plays no part in the index
    // hints.
    return;
  }
  ColumnKey key = column_key(cx->db, table, column);
  cx->in_conditions.insert(key);
  // Only a column of another table counts as looked up. For a rule on ORDERS that compares with
  // CUSTOMER.ID, CUSTOMER.ID enters both collections, while a column of ORDERS itself enters
  // in_conditions alone. Comparing keys keeps another spelling of ORDERS from passing for a second
  // table.
  if (name_key(table, cx->db.case_sensitive) != name_key(checked, cx->db.case_sensitive))
    cx->looked_up.emplace(key, "rule " + rule_name + " looks values up in it");
}

void check_rules(Context* cx) {
  for (const Rule& rule : cx->db.rules) {
    if (!printable_rule(rule.number)) continue;
    const std::string name = std::to_string(rule.number);
    for (const RuleTarget& target : rule.targets) {
      const std::string& checked = target.table;
      if (find_table(cx->db, checked) == nullptr) {
        add(cx, "rule", name, checked, "",
            "rule " + name + " checks " + checked + ", but the database has no table " + checked);
        continue;
      }
      for (const RuleCondition& c : rule.conditions) {
        check_rule_column(cx, name, c.column, c.table, checked);
        if (!c.column2.empty()) check_rule_column(cx, name, c.column2, c.table2, checked);
      }
    }
  }
}

// ---- computed columns ----

bool any_table_has(const Dictionary& db, const std::string& column) {
  for (const Table& t : db.tables)
    if (t.kind != TableKind::kView && find_column(db, t, column) != nullptr) return true;
  return false;
}

void check_computed(Context* cx) {
  for (const Computed& c : cx->db.computed) {
    const std::string name = c.table + "." + c.column;
    const Table* table = find_table(cx->db, c.table);
    if (table == nullptr) {
      add(cx, "computed-column", name, c.table, c.column,
          "computed column " + name + ": the database has no table " + c.table);
      continue;
    }
    if (find_column(cx->db, *table, c.column) == nullptr)
      add(cx, "computed-column", name, c.table, c.column,
          "computed column " + name + ": " + c.table + " has no column " + c.column);
    // .NAME is a column of the row's own table; 'NAME' may be taken from another table.
    for (const ComputedOperand& op : c.operands) {
      std::string operand = name_key(op.name, true);
      if (operand.empty()) continue;
      if (!op.quoted && find_column(cx->db, *table, operand) == nullptr)
        add(cx, "computed-column", name, c.table, c.column, "computed column " + name +
                ": its operand ." + operand + " is no column of " + c.table);
      if (op.quoted && !any_table_has(cx->db, operand))
        add(cx, "computed-column", name, c.table, c.column, "computed column " + name +
                ": its operand '" + operand + "' is no column of any table");
    }
  }
}

// ---- views ----

bool is_connector(const std::string& word) {
  std::string w = upper(word);
  return w == "AND" || w == "OR";
}

// The words of a WHERE clause that name columns: the left side of every comparison, and the
// right side of the comparisons with another column (EQA, NEA, GTA, GEA, LTA, LEA). COUNT and
// LIMIT are no columns; parentheses and NOT are taken off.
std::vector<std::string> where_columns(const std::vector<WhereToken>& tokens) {
  // A three-state walk: left side, operator, right side, and back to the left side at a connector.
  // For A EQ 5 AND B EQA C it pushes A, ignores 5, pushes B, lets EQA push an empty placeholder
  // that C then fills, and returns A, B, C.
  std::vector<std::string> columns;
  enum { kLeft, kOperator, kRight } expect = kLeft;
  bool between = false;
  for (const WhereToken& token : tokens) {
    std::string word = token.text;
    // A token with a blank in it keeps its parentheses and is never taken for a left-side column,
    // NOT, WHERE or a connector.
    if (!token.has_blank) {
      while (!word.empty() && word.front() == '(') word.erase(0, 1);
      while (!word.empty() && word.back() == ')') word.pop_back();
    }
    const std::string w = upper(word);
    // A token that was only parentheses is empty by now. Skipping it leaves the state as it is, so
    // "( A EQ 5 )" reads like "A EQ 5".
    if (word.empty() || (!token.has_blank && (w == "NOT" || w == "WHERE"))) continue;
    if (expect == kLeft) {
      // COUNT and LIMIT are not collected, but the state still moves on, so that their operator
      // and value are consumed as usual.
      if (!token.has_blank && w != "COUNT" && w != "LIMIT") columns.push_back(word);
      expect = kOperator;
    } else if (expect == kOperator) {
      between = w == "BETWEEN";
      if (w == "EXISTS" || w == "FAILS") {
        // These operators take no value. Waiting in the right-side state works because the next
        // AND or OR leads back to a left side.
        expect = kRight;  // nothing more but a connector
      } else {
        static const std::set<std::string> kColumnOperators = {"EQA", "NEA", "GTA",
                                                                "GEA", "LTA", "LEA"};
        if (kColumnOperators.count(w)) expect = kRight, columns.push_back("");
        else expect = kRight;
      }
    } else if (!token.has_blank && is_connector(word)) {
      // In A BETWEEN 1 AND 5 AND B EQ 2 the first AND only clears the flag, so 5 is still read as
      // a value; the second AND starts the comparison of B.
      if (between) between = false;  // the AND of BETWEEN x AND y
      else expect = kLeft;
    } else if (!columns.empty() && columns.back().empty()) {
      columns.back() = word;  // the other column of a column comparison
    }
  }
  // A clause that ends right after a column operator leaves its placeholder unfilled; it is
  // dropped so that no empty name is looked up.
  if (!columns.empty() && columns.back().empty()) columns.pop_back();
  return columns;
}

// The views VIEWS defines, in the order of their names ignoring case (so that of two views that
// look the same column up, the hint names the same one as ever).
std::vector<const View*> defined_views(const Dictionary& db) {
  std::vector<const View*> views;
  for (const View& v : db.views)
    if (v.defined) views.push_back(&v);
  std::stable_sort(views.begin(), views.end(), [](const View* a, const View* b) {
    return upper(pad8(a->name)) < upper(pad8(b->name));
  });
  return views;
}

void check_views(Context* cx) {
  const Dictionary& db = cx->db;
  std::set<std::string> defined;
  for (const View* defined_view : defined_views(db)) {
    const View& view = *defined_view;
    defined.insert(name_key(view.name, db.case_sensitive));
    const Table* entry = find_table(db, view.name);
    if (entry == nullptr || entry->kind != TableKind::kView)
      add(cx, "view", view.name, view.name, "", "view " + view.name +
              " is defined, but the table directory holds no view of that name");
    std::vector<std::string> tables;
    for (const ViewColumn& line : view.columns) {
      const std::string& column = line.name;
      for (const std::string& table : line.tables) {
        tables.push_back(table);
        std::string problem = column_problem(db, table, column);
        if (!problem.empty())
          add(cx, "view", view.name, view.name, column,
              "view " + view.name + " takes " + table + "." + column + ", but " + problem);
      }
    }
    for (const std::string& column : where_columns(view.where_tokens)) {
      const Table* home = nullptr;
      bool indexed = false;
      for (const std::string& table : tables) {
        const Table* t = find_table(db, table);
        const Column* c = t != nullptr ? find_column(db, *t, column) : nullptr;
        if (c == nullptr) continue;
        if (home == nullptr) home = t;
        cx->in_conditions.insert(column_key(db, t->name, column));
        indexed = indexed || c->indexed;
      }
      if (home == nullptr) {
        if (!tables.empty())
          add(cx, "view", view.name, view.name, column, "the WHERE clause of view " + view.name +
                  " names " + column + ", which none of its tables has");
      } else if (!indexed) {
        cx->looked_up.emplace(column_key(db, home->name, column),
                              "view " + view.name + " selects its rows by it");
      }
    }
  }
  for (const Table& t : db.tables)
    if (t.kind == TableKind::kView && !defined.count(name_key(t.name, db.case_sensitive)))
      add(cx, "view", t.name, t.name, "", "view " + t.name +
              " stands in the table directory, but no definition of it is stored");
}

// ---- forms and reports ----

void check_forms_and_reports(Context* cx) {
  const Dictionary& db = cx->db;
  if (check_made(db, Check::kFormDefects)) {
    for (const Form& form : db.forms) {
      for (const std::string& table : form.tables)
        if (find_table(db, table) == nullptr)
          add(cx, "form", form.name, form.name, "",
              "form " + form.name + " uses " + table + ", but the database has no table " + table);
      if (!form.complete)
        add(cx, "form", form.name, form.name, "", "the definition of form " + form.name +
                " ends before all of its table records");
    }
  }
  if (!check_made(db, Check::kReportDefects)) return;
  for (const Report& report : db.reports)
    if (find_table(db, report.table) == nullptr)
      add(cx, "report", report.name, report.name, "", "report " + report.name + " is written for " +
              report.table + ", but the database has no table " + report.table);
}

// ---- index hints ----

void add_hint(Context* cx, const char* kind, const std::string& table, const std::string& column,
              const std::string& text) {
  Finding f;
  f.section = Section::kHints;
  f.kind = kind;
  f.name = table + "." + column;
  f.table = table;
  f.column = column;
  f.text = text;
  cx->out->push_back(std::move(f));
}

void check_indexes(Context* cx) {
  const Dictionary& db = cx->db;
  const bool unused = check_made(db, Check::kUnusedIndexes);
  const bool missing = check_made(db, Check::kMissingIndexes);
  for (const Table& t : db.tables) {
    if (t.kind != TableKind::kTable) continue;
    for (const Column& c : t.columns) {
      ColumnKey key = column_key(db, t.name, c.name);
      if (unused && c.indexed && !cx->in_conditions.count(key))
        add_hint(cx, "unused-index", t.name, c.name, t.name + "." + c.name +
                 " is indexed, but no rule or view condition uses it");
      auto use = cx->looked_up.find(key);
      if (missing && !c.indexed && use != cx->looked_up.end())
        add_hint(cx, "missing-index", t.name, c.name,
                 t.name + "." + c.name + " has no index, but " + use->second);
    }
  }
}

}  // namespace

void check_dictionary(const Dictionary& db, std::vector<Finding>* findings) {
  Context cx{db, findings, {}, {}};
  // The rules and views also give the columns their conditions use, which the index hints
  // need; those hints are left out with them.
  if (check_made(db, Check::kRuleDefects)) check_rules(&cx);
  if (check_made(db, Check::kComputedDefects)) check_computed(&cx);
  if (check_made(db, Check::kViewDefects)) check_views(&cx);
  check_forms_and_reports(&cx);
  check_indexes(&cx);
}
