// tools/vqdoc/relations.cpp: the relationships between the database's tables.
// Declared: a rule condition that compares a column with another table's column; a view whose
// columns come from several tables; a form over several tables; a computed column whose
// expression names another table, or a column that one other table has.
// Inferred: a column with the name and type (and, for TEXT, the length) of another table's
// indexed column, which is what a reference to that table's rows usually looks like. Between
// several indexed columns of one name and type, the one that comes first in its table is the key.
// Guarantees:
//   1. An inferred relationship is never given where a declared one joins the same columns.
//   2. Columns are grouped by name and type once, so the work grows with the number of columns
//      that share a name, never with the square of all columns.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "tools/vqdoc/gather.h"

namespace {

const DocTable* find_table(const DocDatabase& db, const std::string& name) {
  for (const DocTable& t : db.tables)
    if (t.name == name) return &t;
  return nullptr;
}

const DocColumn* find_column(const DocTable* t, const std::string& name) {
  if (t == nullptr) return nullptr;
  for (const DocColumn& c : t->columns)
    if (c.name == name) return &c;
  return nullptr;
}

void add_group(const std::string& kind, const std::string& via, const std::vector<std::string>& tables,
               std::vector<DocRelation>* out) {
  std::vector<std::string> distinct;
  for (const std::string& t : tables)
    if (std::find(distinct.begin(), distinct.end(), t) == distinct.end()) distinct.push_back(t);
  for (size_t i = 0; i < distinct.size(); ++i)
    for (size_t j = i + 1; j < distinct.size(); ++j)
      out->push_back({kind, distinct[i], "", distinct[j], "", via, kind + " " + via + " draws from both tables"});
}

void add_declared(const DocDatabase& db, std::vector<DocRelation>* out) {
  for (const DocRule& r : db.rules) {
    for (const DocCondition& c : r.conditions) {
      if (c.column2.empty() || c.table2.empty()) continue;
      const std::string from = !c.table.empty() ? c.table : (r.targets.empty() ? "" : r.targets[0].table);
      if (from.empty() || from == c.table2) continue;
      const std::string via = "rule " + std::to_string(r.number);
      out->push_back({"rule", from, c.column, c.table2, c.column2, via, via + " checks " + c.text});
    }
  }
  for (const DocView& v : db.views) {
    std::vector<std::string> tables;
    for (const DocViewColumn& c : v.columns) tables.insert(tables.end(), c.tables.begin(), c.tables.end());
    add_group("view", v.name, tables, out);
  }
  for (const DocForm& f : db.forms) add_group("form", f.name, f.tables, out);
  for (const DocTable& t : db.tables) {
    for (const DocColumn& c : t.columns) {
      if (c.expression.empty()) continue;
      std::set<std::string> done;
      std::string word;
      const std::string via = t.name + "." + c.name;
      auto take = [&]() {
        if (word.empty() || word == t.name || !done.insert(word).second) return;
        if (find_table(db, word) != nullptr) {
          out->push_back({"computed", t.name, c.name, word, "", via, "computed column " + via + " names table " + word});
        } else if (find_column(&t, word) == nullptr) {
          // A column of another table: the relationship is declared only when one table has it.
          const DocTable* owner = nullptr;
          int owners = 0;
          for (const DocTable& other : db.tables)
            if (other.name != t.name && find_column(&other, word) != nullptr) {
              owner = &other;
              ++owners;
            }
          if (owners == 1)
            out->push_back({"computed", t.name, c.name, owner->name, word, via,
                            "computed column " + via + " names column " + word + " of " + owner->name});
        }
      };
      // Operands are written .NAME or 'NAME'.
      for (size_t i = 0; i < c.expression.size(); ++i) {
        const char ch = c.expression[i];
        if (ch == '.' || ch == '\'') {
          take();
          word.clear();
          size_t end = i + 1;
          while (end < c.expression.size() && c.expression[end] != ' ' && c.expression[end] != '\'' &&
                 c.expression[end] != '.')
            ++end;
          word = c.expression.substr(i + 1, end - i - 1);
          take();
          word.clear();
          i = ch == '\'' && end < c.expression.size() ? end : end - 1;
        }
      }
    }
  }
}

struct Member {
  const DocTable* table;
  const DocColumn* column;
};

void add_inferred(const DocDatabase& db, std::vector<DocRelation>* out) {
  std::set<std::tuple<std::string, std::string, std::string, std::string>> declared;
  for (const DocRelation& r : *out) {
    declared.insert({r.from_table, r.from_column, r.to_table, r.to_column});
    declared.insert({r.to_table, r.to_column, r.from_table, r.from_column});
  }
  std::map<std::tuple<std::string, int, int>, std::vector<Member>> groups;
  for (const DocTable& t : db.tables)
    for (const DocColumn& c : t.columns) {
      const int code = c.type_code < 0 ? -c.type_code : c.type_code;
      groups[{c.name, code, code == 3 ? c.length : 0}].push_back({&t, &c});
    }
  for (const auto& [key, members] : groups) {
    // The key of a group is its one indexed column that comes first in its table (then by table
    // name); every other column of the group refers to it. One key a group keeps the work and
    // the relationships linear in the number of columns.
    const Member* key_side = nullptr;
    for (const Member& m : members)
      if (m.column->indexed && (key_side == nullptr || std::tie(m.column->position, m.table->name) <
                                                           std::tie(key_side->column->position, key_side->table->name)))
        key_side = &m;
    if (key_side == nullptr) continue;
    for (const Member& m : members) {
      if (m.table == key_side->table) continue;
      if (declared.count({m.table->name, m.column->name, key_side->table->name, key_side->column->name})) continue;
      const std::string type = m.column->type + (m.column->type == "TEXT" ? " " + std::to_string(m.column->length) : "");
      out->push_back({"inferred", m.table->name, m.column->name, key_side->table->name, key_side->column->name, "",
                      m.table->name + "." + m.column->name + " has the name and type (" + type + ") of the indexed column " +
                          key_side->table->name + "." + key_side->column->name});
    }
  }
}

}  // namespace

void find_relations(bool infer, DocModel* model) {
  model->relations.clear();
  add_declared(model->database, &model->relations);
  if (infer) add_inferred(model->database, &model->relations);
  auto key = [](const DocRelation& r) { return std::tie(r.from_table, r.from_column, r.to_table, r.to_column, r.kind, r.via); };
  std::sort(model->relations.begin(), model->relations.end(), [&](const DocRelation& a, const DocRelation& b) { return key(a) < key(b); });
  model->relations.erase(std::unique(model->relations.begin(), model->relations.end(),
                                     [&](const DocRelation& a, const DocRelation& b) { return key(a) == key(b); }),
                         model->relations.end());
}
