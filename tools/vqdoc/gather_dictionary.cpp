// tools/vqdoc/gather_dictionary.cpp: the dictionary (read through dictionary/), its
// relationships (dictionary/relationships) and its changes since an older copy (`vqdict diff
// --json`, the one program that compares two dictionaries).
// Every text of the database goes through show_text(), so no control byte reaches a page and
// bytes that are not UTF-8 are shown as code page 437.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "dblib/dblib.h"
#include "dictionary/dictionary.h"
#include "dictionary/library_status.h"
#include "dictionary/relationships.h"
#include "dictionary/rules_list.h"
#include "tools/vqdoc/gather.h"
#include "tools/vqdoc/helpers.h"
#include "tools/vqdoc/site_text.h"

using nlohmann::json;

namespace {

std::string words(const char* padded) {
  std::string s = padded != nullptr ? padded : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  const size_t from = s.find_first_not_of(' ');
  return from == std::string::npos ? "" : s.substr(from);
}

std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void convert_settings(const Settings& s, DocDatabase* db) {
  auto add = [&](const std::string& name, const std::string& value) { db->settings.push_back({name, show_text(value)}); };
  add("date picture", s.date_format);
  add("time picture", s.time_format);
  add("currency symbol", s.currency_symbol);
  add("null text", s.null_text);
  add("comparison tolerance", number_text(s.compare_tolerance));
  add("case sensitive", s.option_flags[0] != 0 ? "on" : "off");
  std::string special;
  for (const std::string& c : s.special_chars) special += (special.empty() ? "" : " ") + c;
  add("special characters", special);
  add("date field order", "day " + std::to_string(s.day_pos) + ", month " + std::to_string(s.month_pos) + ", year " +
                              std::to_string(s.year_pos));
  add("time field order", "hour " + std::to_string(s.hour_pos) + ", minute " + std::to_string(s.minute_pos) + ", second " +
                              std::to_string(s.second_pos));
}

void convert(const Dictionary& d, DocDatabase* db) {
  db->kind = d.kind;
  db->owner = d.owner;
  db->format = d.format_number;
  convert_settings(d.settings, db);
  for (const Table* t : tables_by_name(d, TableKind::kTable)) {
    DocTable table;
    table.name = show_text(t->name);
    table.rows = t->rows;
    table.read_password = t->read_password;
    table.modify_password = t->modify_password;
    for (const Column& c : t->columns)
      table.columns.push_back({show_text(c.name), type_name_of(c.type), c.type, c.length, c.position, c.offset, c.indexed,
                               c.computed >= 0 ? show_text(d.computed[static_cast<size_t>(c.computed)].expression) : ""});
    db->tables.push_back(std::move(table));
  }
  for (const Table* t : tables_by_name(d, TableKind::kSystem)) db->system_tables.push_back({show_text(t->name), std::to_string(t->rows)});
  for (const View& v : d.views) {
    DocView view;
    view.name = show_text(v.name);
    for (const ViewColumn& c : v.columns) {
      DocViewColumn column{show_text(c.name), type_name_of(c.type), c.length, {}};
      for (const std::string& t : c.tables) column.tables.push_back(show_text(t));
      view.columns.push_back(std::move(column));
    }
    if (v.has_where) view.where = show_text(v.where);
    db->views.push_back(std::move(view));
  }
  for (const Rule& r : d.rules) {
    DocRule rule;
    rule.number = r.number;
    rule.text = show_text(r.text);
    for (size_t i = 0; i < r.conditions.size(); ++i) {
      const RuleCondition& c = r.conditions[i];
      const std::string connector = i == 0 ? "" : words(rule_connector_text(c.connector));
      const std::string condition = words(render_rule_condition(c).c_str());
      rule.conditions.push_back({show_text(connector.empty() ? condition : connector + " " + condition), connector,
                                 words(rule_operator_text(c.op)), show_text(c.value), show_text(c.column),
                                 show_text(c.table), show_text(c.column2), show_text(c.table2)});
    }
    for (const RuleTarget& t : r.targets) rule.targets.push_back({show_text(t.table), show_text(t.message)});
    db->rules.push_back(std::move(rule));
  }
  for (const Form& f : d.forms) {
    DocForm form{show_text(f.name), {}, f.complete};
    for (const std::string& t : f.tables) form.tables.push_back(show_text(t));
    db->forms.push_back(std::move(form));
  }
  for (const Report& r : d.reports) db->reports.push_back({show_text(r.name), show_text(r.table)});
  for (const Gap& g : d.gaps) {
    if (g.refused) db->refused.push_back(show_text(g.table));
    else db->damaged.push_back(show_text(g.table) + ": " + show_text(g.message.empty() ? Vqstatustext(g.status) : g.message));
  }
}

const json& list_of(const json& j, const char* key) {
  static const json kEmpty = json::array();
  auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : kEmpty;
}

std::string text_of(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? show_text(it->get<std::string>()) : std::string();
}

}  // namespace

int gather_dictionary(const VqdocArgs& args, const std::string& database, const char* what, DocDatabase* out,
                      std::string* why, std::vector<DocRelation>* relations) {
  Vqstart();
  DbHandle* db = nullptr;
  for (int kind : {kDbKindVqf, kDbKindVqs}) {
    if (args.kind != 0 && args.kind != kind) continue;
    if ((db = Vqopendb(database.c_str(), static_cast<int16_t>(kind))) != nullptr) break;
  }
  if (db == nullptr) {
    int16_t status = 0;
    Vqstatus(&status);
    *why = std::string("cannot open ") + what + " " + show_text(database) + ": " + library_status_words();
    if (status == kStatusDbNotFound) *why += "; name it by its base name, without the digit and extension (SHOP for SHOP1.vqf)";
    return kVqdocDatabase;
  }
  if (!args.user.empty()) Vquser(db, args.user.c_str());
  Dictionary dict;
  const bool read = read_dictionary(db, &dict);
  if (!read) *why = std::string("cannot read the dictionary of ") + what + " " + show_text(database) + ": " + library_status_words();
  Vqclosedb(db);
  if (!read) return kVqdocDatabase;
  *out = DocDatabase();
  out->path = show_text(database);
  convert(dict, out);
  if (relations != nullptr) {
    relations->clear();
    for (const Relationship& r : find_relationships(dict, args.infer))
      relations->push_back({relationship_kind_name(r.kind), show_text(r.from_table), show_text(r.from_column),
                            show_text(r.to_table), show_text(r.to_column), show_text(r.via), show_text(r.reason)});
  }
  return kVqdocOk;
}

int gather_changes(const VqdocArgs& args, DocModel* model, std::string* why) {
  if (!args.since) return kVqdocOk;
  DocDatabase old_copy;  // read first, so that an older copy that cannot be read is named as such
  if (int code = gather_dictionary(args, *args.since, "the older copy", &old_copy, why, nullptr); code != kVqdocOk) return code;
  const std::string vqdict = tool_program("vqdict");
  if (vqdict.empty()) {
    *why = "the program vqdict, which compares the two copies for --since, is not installed beside vqdoc; install the whole tool set";
    return kVqdocHelper;
  }
  std::vector<std::string> words = {"diff", *args.since, args.database, "--json"};
  if (!args.user.empty()) words.insert(words.end(), {"--user", args.user});
  if (args.kind != 0) words.insert(words.end(), {"--kind", std::to_string(args.kind)});
  HelperResult r = run_helper(vqdict, words);
  json doc = json::parse(r.output, nullptr, false);
  if ((r.status != 0 && r.status != 1) || doc.is_discarded() || !doc.is_object()) {
    *why = "vqdict diff, which compares the two copies for --since, failed (" + helper_failure(r.status, r.errors) + ")";
    return r.status == 2 ? kVqdocDatabase : kVqdocHelper;
  }
  model->since = show_text(*args.since);
  for (const json& c : list_of(doc, "changes"))
    model->changes.push_back({text_of(c, "area"), text_of(c, "subject"), text_of(c, "field"), text_of(c, "change"),
                              text_of(c, "from"), text_of(c, "to"), text_of(c, "text")});
  return kVqdocOk;
}
