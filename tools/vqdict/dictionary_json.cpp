// tools/vqdict/dictionary_json.cpp: the dictionary record as JSON.
#include "tools/vqdict/dictionary_json.h"

#include "tools/vqdict/open_db.h"
#include "tools/vqdict/text_encoding.h"

using nlohmann::json;

namespace {

// Turns a dictionary record into one JSON tree and that tree into text. dictionary_json fills the
// top-level object section by section, and array_of or a small per-record helper builds each
// nested part. Names and texts pass through json_string, which converts the database's bytes to
// UTF-8 before the JSON library sees them. The helpers share no state, so the result depends only
// on the record passed in, and json_text is a separate last step that also serves other documents.
json names_json(const std::vector<std::string>& names) {
  json out = json::array();
  for (const std::string& n : names) out.push_back(json_string(n));
  return out;
}

json column_json(const Column& c) {
  return {{"name", json_string(c.name)}, {"type", type_name_of(c.type)}, {"type_code", c.type},
          {"length", c.length},          {"position", c.position},      {"offset", c.offset},
          {"indexed", c.indexed}};
}

json table_json(const Table& t) {
  json columns = json::array();
  for (const Column& c : t.columns) columns.push_back(column_json(c));
  return {{"name", json_string(t.name)}, {"rows", t.rows}, {"read_password", t.read_password},
          {"modify_password", t.modify_password}, {"columns", columns}};
}

json computed_json(const Computed& c) {
  json operands = json::array();
  for (const ComputedOperand& o : c.operands) operands.push_back({{"name", json_string(o.name)}, {"quoted", o.quoted}});
  return {{"table", json_string(c.table)}, {"column", json_string(c.column)},
          {"expression", json_string(c.expression)}, {"operands", operands}};
}

json view_json(const View& v) {
  json columns = json::array();
  for (const ViewColumn& c : v.columns)
    columns.push_back({{"name", json_string(c.name)}, {"type", type_name_of(c.type)}, {"length", c.length},
                       {"tables", names_json(c.tables)}});
  return {{"name", json_string(v.name)}, {"in_directory", v.in_directory},
          {"read_password", v.read_password}, {"modify_password", v.modify_password},
          {"columns", columns}, {"where", v.has_where ? json_string(v.where) : json(nullptr)}};
}

json condition_json(const RuleCondition& c, bool first) {
  json out = {{"column", json_string(c.column)}, {"operator_code", c.op}};
  std::string op = operator_word(c.op);
  out["operator"] = op.empty() ? json(nullptr) : json(op);
  if (first) {
    out["connector"] = nullptr;
  } else {
    std::string connector = connector_words(c.connector);
    out["connector"] = connector.empty() ? json(nullptr) : json(connector);
    out["connector_code"] = c.connector;
  }
  if (!c.table.empty()) out["table"] = json_string(c.table);
  if (!c.column2.empty()) {
    out["column2"] = json_string(c.column2);
    out["table2"] = json_string(c.table2);
  } else {
    out["value"] = json_string(c.value);
  }
  return out;
}

json rule_json(const Rule& r) {
  json conditions = json::array();
  for (size_t i = 0; i < r.conditions.size(); ++i) conditions.push_back(condition_json(r.conditions[i], i == 0));
  json closing = json::array();
  for (const RuleTarget& t : r.targets)
    closing.push_back({{"table", json_string(t.table)}, {"message", json_string(t.message)}});
  return {{"number", r.number}, {"conditions", conditions}, {"text", json_string(r.text)}, {"closing", closing}};
}

json settings_json(const Settings& s) {
  json special = json::array();
  for (const std::string& c : s.special_chars) special.push_back(json_string(c));
  return {{"option_flags", {s.option_flags[0], s.option_flags[1], s.option_flags[2], s.option_flags[3]}},
          {"case_sensitive", s.option_flags[0] != 0},
          {"compare_tolerance", s.compare_tolerance},
          {"special_chars", special},
          {"null_text", json_string(s.null_text)},
          {"date_format", json_string(s.date_format)},
          {"date_positions", {{"day", s.day_pos}, {"month", s.month_pos}, {"year", s.year_pos}}},
          {"time_format", json_string(s.time_format)},
          {"time_positions", {{"hour", s.hour_pos}, {"minute", s.minute_pos}, {"second", s.second_pos}}},
          {"currency_symbol", json_string(s.currency_symbol)},
          {"currency_words", {s.currency_words[0], s.currency_words[1], s.currency_words[2], s.currency_words[3]}},
          {"stored_option", s.stored_option}};
}

template <typename T, typename F>
json array_of(const std::vector<T>& items, F each) {
  // Starting from json::array() makes an empty list come out as []; a default-constructed value
  // would be written as null.
  json out = json::array();
  for (const T& item : items) out.push_back(each(item));
  return out;
}

}  // namespace

// The conversion must come first, because the library's dump throws on strings that are not valid
// UTF-8.
json json_string(const std::string& bytes) { return json(utf8_from_dos(bytes)); }

json dictionary_json(const Dictionary& d) {
  json doc;
  doc["version"] = kJsonFormatVersion;
  doc["database"] = {{"kind", d.kind}, {"owner", d.owner}, {"format", d.format_number}};
  doc["settings"] = settings_json(d.settings);
  doc["tables"] = array_of(tables_by_name(d, TableKind::kTable), [](const Table* t) { return table_json(*t); });
  doc["system_tables"] = array_of(tables_by_name(d, TableKind::kSystem), [](const Table* t) {
    return json{{"name", json_string(t->name)}, {"rows", t->rows}};
  });
  doc["computed_columns"] = array_of(d.computed, computed_json);
  doc["views"] = array_of(d.views, view_json);
  doc["rules"] = array_of(d.rules, rule_json);
  doc["forms"] = array_of(d.forms, [](const Form& f) {
    return json{{"name", json_string(f.name)}, {"tables", names_json(f.tables)}, {"complete", f.complete}};
  });
  doc["reports"] = array_of(d.reports, [](const Report& r) {
    return json{{"name", json_string(r.name)}, {"table", json_string(r.table)}};
  });
  doc["unreadable"] = names_json(refused_tables(d));
  return doc;
}

// The third argument of dump turns on ASCII escaping, which the header's promise of plain ASCII
// text depends on.
std::string json_text(const json& doc) { return doc.dump(2, ' ', true) + "\n"; }
