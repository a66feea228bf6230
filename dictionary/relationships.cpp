// dictionary/relationships.cpp: declared and inferred relationships between tables.
#include "dictionary/relationships.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

using Kind = RelationshipKind;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t from = s.find_first_not_of(' ');
  return from == std::string::npos ? "" : s.substr(from);
}

const Table* user_table(const Dictionary& dict, const std::string& name) {
  const Table* t = find_table(dict, name);
  return t != nullptr && t->kind == TableKind::kTable ? t : nullptr;
}

// The tables of a view or form, each pair once, in the order they appear.
void add_group(Kind kind, const std::string& what, const std::string& via, const std::vector<std::string>& tables,
               std::vector<Relationship>* out) {
  std::vector<std::string> distinct;
  for (const std::string& t : tables)
    if (std::find(distinct.begin(), distinct.end(), t) == distinct.end()) distinct.push_back(t);
  for (size_t i = 0; i < distinct.size(); ++i)
    for (size_t j = i + 1; j < distinct.size(); ++j)
      out->push_back({kind, distinct[i], "", distinct[j], "", via, what + " " + via + " draws from both tables"});
}

void add_rules(const Dictionary& dict, std::vector<Relationship>* out) {
  for (const Rule& r : dict.rules) {
    for (const RuleCondition& c : r.conditions) {
      if (c.column2.empty() || c.table2.empty()) continue;
      const std::string from = !c.table.empty() ? c.table : (r.targets.empty() ? "" : r.targets[0].table);
      if (from.empty() || from == c.table2) continue;
      const std::string via = "rule " + std::to_string(r.number);
      out->push_back({Kind::kRule, from, c.column, c.table2, c.column2, via,
                      via + " checks " + trimmed(render_rule_condition(c))});
      out->back().rule_operator = c.op;
    }
  }
}

void add_computed(const Dictionary& dict, std::vector<Relationship>* out) {
  for (const Computed& c : dict.computed) {
    const Table* own = user_table(dict, c.table);
    const std::string via = c.table + "." + c.column;
    std::set<std::string> done;
    for (const ComputedOperand& o : c.operands) {
      if (o.name == c.table || !done.insert(o.name).second) continue;
      if (user_table(dict, o.name) != nullptr) {
        out->push_back({Kind::kComputed, c.table, c.column, o.name, "", via, "computed column " + via + " names table " + o.name});
        continue;
      }
      if (own != nullptr && find_column(dict, *own, o.name) != nullptr) continue;
      // A column of another table: declared only when one table has it.
      const Table* owner = nullptr;
      int owners = 0;
      for (const Table& t : dict.tables)
        if (t.kind == TableKind::kTable && t.name != c.table && find_column(dict, t, o.name) != nullptr) {
          owner = &t;
          ++owners;
        }
      if (owners == 1)
        out->push_back({Kind::kComputed, c.table, c.column, owner->name, o.name, via,
                        "computed column " + via + " names column " + o.name + " of " + owner->name});
    }
  }
}

struct Member {
  const Table* table;
  const Column* column;
};

void add_inferred(const Dictionary& dict, std::vector<Relationship>* out) {
  std::set<std::tuple<std::string, std::string, std::string, std::string>> declared;
  for (const Relationship& r : *out) {
    declared.insert({r.from_table, r.from_column, r.to_table, r.to_column});
    declared.insert({r.to_table, r.to_column, r.from_table, r.from_column});
  }
  std::map<std::tuple<std::string, int, int>, std::vector<Member>> groups;
  for (const Table& t : dict.tables) {
    if (t.kind != TableKind::kTable) continue;
    for (const Column& c : t.columns) {
      const int code = c.type < 0 ? -c.type : c.type;
      groups[{c.name, code, code == 3 ? c.length : 0}].push_back({&t, &c});
    }
  }
  for (const auto& [key, members] : groups) {
    const Member* key_side = nullptr;
    for (const Member& m : members)
      if (m.column->indexed && (key_side == nullptr || std::tie(m.column->position, m.table->name) <
                                                           std::tie(key_side->column->position, key_side->table->name)))
        key_side = &m;
    if (key_side == nullptr) continue;
    for (const Member& m : members) {
      if (m.table == key_side->table) continue;
      if (declared.count({m.table->name, m.column->name, key_side->table->name, key_side->column->name})) continue;
      std::string type = type_name_of(m.column->type);
      if (type == "TEXT") type += " " + std::to_string(m.column->length);
      out->push_back({Kind::kInferred, m.table->name, m.column->name, key_side->table->name, key_side->column->name, "",
                      m.table->name + "." + m.column->name + " has the name and type (" + type + ") of the indexed column " +
                          key_side->table->name + "." + key_side->column->name});
    }
  }
}

}  // namespace

const char* relationship_kind_name(RelationshipKind kind) {
  switch (kind) {
    case Kind::kRule: return "rule";
    case Kind::kView: return "view";
    case Kind::kForm: return "form";
    case Kind::kComputed: return "computed";
    case Kind::kInferred: return "inferred";
  }
  return "";
}

std::vector<Relationship> find_relationships(const Dictionary& dict, bool infer) {
  std::vector<Relationship> out;
  add_rules(dict, &out);
  for (const View& v : dict.views) add_group(Kind::kView, "view", v.name, v.source_tables, &out);
  for (const Form& f : dict.forms) add_group(Kind::kForm, "form", f.name, f.tables, &out);
  add_computed(dict, &out);
  if (infer) add_inferred(dict, &out);
  auto key = [](const Relationship& r) {
    return std::tie(r.from_table, r.from_column, r.to_table, r.to_column, r.kind, r.via);
  };
  std::sort(out.begin(), out.end(), [&](const Relationship& a, const Relationship& b) { return key(a) < key(b); });
  out.erase(std::unique(out.begin(), out.end(), [&](const Relationship& a, const Relationship& b) { return key(a) == key(b); }),
            out.end());
  return out;
}
