// tools/vqdoc/gather_dictionary.cpp: the dictionary and its changes, from vqdict's JSON.
// vqdict gives its texts as UTF-8 already; they are taken through show_text() all the same, so
// that a control byte never reaches a page.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "tools/vqdoc/gather.h"
#include "tools/vqdoc/helpers.h"
#include "tools/vqdoc/site_text.h"

using nlohmann::json;

namespace {

std::string text_of(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? show_text(it->get<std::string>()) : std::string();
}

int int_of(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<int>() : 0;
}

bool bool_of(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

const json& list_of(const json& j, const char* key) {
  static const json kEmpty = json::array();
  auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : kEmpty;
}

std::vector<std::string> names_of(const json& j, const char* key) {
  std::vector<std::string> out;
  for (const json& n : list_of(j, key))
    if (n.is_string()) out.push_back(show_text(n.get<std::string>()));
  return out;
}

std::string number_text(const json& j) {
  if (j.is_string()) return show_text(j.get<std::string>());
  if (j.is_boolean()) return j.get<bool>() ? "on" : "off";
  return j.is_null() ? "" : j.dump();
}

void read_settings(const json& s, DocDatabase* db) {
  auto add = [&](const std::string& name, const std::string& value) { db->settings.push_back({name, value}); };
  add("date picture", text_of(s, "date_format"));
  add("time picture", text_of(s, "time_format"));
  add("currency symbol", text_of(s, "currency_symbol"));
  add("null text", text_of(s, "null_text"));
  if (s.contains("compare_tolerance")) add("comparison tolerance", number_text(s["compare_tolerance"]));
  add("case sensitive", bool_of(s, "case_sensitive") ? "on" : "off");
  std::string special;
  for (const json& c : list_of(s, "special_chars")) special += (special.empty() ? "" : " ") + number_text(c);
  add("special characters", special);
  for (const char* key : {"date_positions", "time_positions"}) {
    if (!s.contains(key) || !s[key].is_object()) continue;
    std::string order;
    for (const auto& [name, value] : s[key].items()) order += (order.empty() ? "" : ", ") + name + " " + number_text(value);
    add(key == std::string("date_positions") ? "date field order" : "time field order", order);
  }
}

}  // namespace

int gather_dictionary(const VqdocArgs& args, const std::string& database, DocDatabase* out, std::string* why) {
  const std::string vqdict = tool_program("vqdict");
  if (vqdict.empty()) {
    *why = "the program vqdict is not installed beside vqdoc";
    return kVqdocHelper;
  }
  std::vector<std::string> words = {"json", database};
  if (!args.user.empty()) words.insert(words.end(), {"--user", args.user});
  if (args.kind != 0) words.insert(words.end(), {"--kind", std::to_string(args.kind)});
  HelperResult r = run_helper(vqdict, words);
  if (r.status == 2) {
    std::string line = first_line(r.errors);
    if (line.rfind("vqdict: ", 0) == 0) line = line.substr(8);
    *why = line.empty() ? "the database " + database + " cannot be read" : line;
    return kVqdocDatabase;
  }
  if (r.status != 0) {
    *why = "vqdict failed (status " + std::to_string(r.status) + "): " + first_line(r.errors);
    return kVqdocHelper;
  }
  json doc = json::parse(r.output, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    *why = "vqdict gave no dictionary";
    return kVqdocHelper;
  }
  DocDatabase& db = *out;
  db = DocDatabase();
  db.path = database;
  db.kind = doc.contains("database") ? int_of(doc["database"], "kind") : 0;
  db.owner = doc.contains("database") && bool_of(doc["database"], "owner");
  db.format = doc.contains("database") ? int_of(doc["database"], "format") : 0;
  if (doc.contains("settings") && doc["settings"].is_object()) read_settings(doc["settings"], &db);
  for (const json& t : list_of(doc, "tables")) {
    DocTable table;
    table.name = text_of(t, "name");
    table.rows = t.contains("rows") && t["rows"].is_number() ? t["rows"].get<int64_t>() : 0;
    table.read_password = bool_of(t, "read_password");
    table.modify_password = bool_of(t, "modify_password");
    for (const json& c : list_of(t, "columns"))
      table.columns.push_back({text_of(c, "name"), text_of(c, "type"), int_of(c, "type_code"), int_of(c, "length"),
                               int_of(c, "position"), int_of(c, "offset"), bool_of(c, "indexed"), ""});
    db.tables.push_back(std::move(table));
  }
  for (const json& c : list_of(doc, "computed_columns")) {
    const std::string table = text_of(c, "table"), column = text_of(c, "column");
    for (DocTable& t : db.tables)
      if (t.name == table)
        for (DocColumn& col : t.columns)
          if (col.name == column) col.expression = text_of(c, "expression");
  }
  for (const json& t : list_of(doc, "system_tables"))
    db.system_tables.push_back({text_of(t, "name"), std::to_string(int_of(t, "rows"))});
  for (const json& v : list_of(doc, "views")) {
    DocView view;
    view.name = text_of(v, "name");
    for (const json& c : list_of(v, "columns"))
      view.columns.push_back({text_of(c, "name"), text_of(c, "type"), int_of(c, "length"), names_of(c, "tables")});
    if (v.contains("where") && v["where"].is_string()) view.where = show_text(v["where"].get<std::string>());
    db.views.push_back(std::move(view));
  }
  for (const json& r : list_of(doc, "rules")) {
    DocRule rule;
    rule.number = int_of(r, "number");
    rule.text = text_of(r, "text");
    for (const json& c : list_of(r, "conditions")) {
      DocCondition cond{"", text_of(c, "connector"), text_of(c, "operator"), text_of(c, "value"),
                        text_of(c, "column"), text_of(c, "table"), text_of(c, "column2"), text_of(c, "table2")};
      std::string text = text_of(c, "connector");
      auto piece = [&](const std::string& s) {
        if (!s.empty()) text += (text.empty() ? "" : " ") + s;
      };
      piece(cond.column + (cond.table.empty() ? "" : " IN " + cond.table));
      piece(text_of(c, "operator"));
      if (!cond.column2.empty()) piece(cond.column2 + " IN " + cond.table2);
      else piece(text_of(c, "value"));
      cond.text = text;
      rule.conditions.push_back(std::move(cond));
    }
    for (const json& t : list_of(r, "closing")) rule.targets.push_back({text_of(t, "table"), text_of(t, "message")});
    db.rules.push_back(std::move(rule));
  }
  for (const json& f : list_of(doc, "forms"))
    db.forms.push_back({text_of(f, "name"), names_of(f, "tables"), !f.contains("complete") || bool_of(f, "complete")});
  for (const json& r : list_of(doc, "reports")) db.reports.push_back({text_of(r, "name"), text_of(r, "table")});
  db.unreadable = names_of(doc, "unreadable");
  std::stable_sort(db.rules.begin(), db.rules.end(), [](const DocRule& a, const DocRule& b) { return a.number < b.number; });
  return kVqdocOk;
}

int gather_changes(const VqdocArgs& args, DocModel* model, std::string* why) {
  if (!args.since) return kVqdocOk;
  DocDatabase old_copy;  // read first, so that an older copy that cannot be read is named as such
  if (int code = gather_dictionary(args, *args.since, &old_copy, why); code != kVqdocOk) {
    if (code == kVqdocDatabase) *why = "the older copy: " + *why;
    return code;
  }
  std::vector<std::string> words = {"diff", *args.since, args.database, "--json"};
  if (!args.user.empty()) words.insert(words.end(), {"--user", args.user});
  if (args.kind != 0) words.insert(words.end(), {"--kind", std::to_string(args.kind)});
  HelperResult r = run_helper(tool_program("vqdict"), words);
  json doc = json::parse(r.output, nullptr, false);
  if ((r.status != 0 && r.status != 1) || doc.is_discarded() || !doc.is_object()) {
    *why = "vqdict diff failed (status " + std::to_string(r.status) + "): " + first_line(r.errors);
    return r.status == 2 ? kVqdocDatabase : kVqdocHelper;
  }
  model->since = *args.since;
  for (const json& c : list_of(doc, "changes"))
    model->changes.push_back({text_of(c, "area"), text_of(c, "subject"), text_of(c, "field"), text_of(c, "change"),
                              text_of(c, "from"), text_of(c, "to"), text_of(c, "text")});
  return kVqdocOk;
}
