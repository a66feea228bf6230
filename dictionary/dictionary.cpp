// dictionary/dictionary.cpp: reading a database's dictionary into the model.
// The table directory comes from the handle (every entry, by position, so that two entries of one
// name keep their own columns); each system table is read to its end once and only then decoded,
// so that a table the library fails on in the middle gives a gap and nothing half read.
#include "dictionary/dictionary.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "dictionary/forms.h"
#include "dictionary/names.h"

namespace {

// ---- the table directory ----

// The library's status word as a gap of `table`.
Gap status_gap(const std::string& table) {
  Gap gap;
  gap.table = table;
  const char* message = Vqstatus(&gap.status);
  gap.message = message != nullptr ? message : "";
  while (!gap.message.empty() && gap.message.back() == ' ') gap.message.pop_back();
  gap.refused = gap.status == kStatusNoAccess;
  return gap;
}

TableKind kind_of(const TableDef& t) {
  if (t.row_count < 0) return TableKind::kView;
  return is_system_table(t.name) ? TableKind::kSystem : TableKind::kTable;
}

Column column_of(const ColumnDef& c, int position) {
  Column column;
  column.name = trim_name(c.name);
  column.type = c.type;
  column.length = c.length;
  column.position = position;
  column.offset = 2 * c.position - 2;
  column.indexed = c.index_root != 0;
  return column;
}

void read_tables(const DbHandle* db, Dictionary* out) {
  const int count = db->tables != nullptr && db->table_count > 0 ? db->table_count : 0;
  out->tables.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TableDef& def = db->tables[i];
    Table t;
    t.name = trim_name(def.name);
    t.kind = kind_of(def);
    t.rows = def.row_count;
    t.read_password = password_set(trim_name(def.read_password));
    t.modify_password = password_set(trim_name(def.modify_password));
    if (def.column_count > 0) {
      const int first = def.first_column - 1;
      if (first < 0 || db->columns == nullptr || first + def.column_count > db->column_count) {
        out->gaps.push_back({t.name, 0, "its columns lie outside the column directory", false});
      } else {
        for (int c = 0; c < def.column_count; ++c)
          t.columns.push_back(column_of(db->columns[first + c], c + 1));
      }
    }
    out->table_keys.emplace(dictionary_key(t.name, out->case_sensitive), i);
    out->tables.push_back(std::move(t));
  }
}

// The rows of a system table, read to its end. An empty list when the directory does not hold
// the table; false, with a gap, when it holds it but the rows cannot all be read.
bool read_rows(DbHandle* db, const char* name, std::vector<StoredRow>* rows, Dictionary* out) {
  rows->clear();
  bool held = false;
  for (int i = 0; i < db->table_count && !held; ++i) held = std::strcmp(db->tables[i].name, name) == 0;
  if (!held) return true;
  TableCursor* cursor = open_system_table(db, name);
  if (cursor == nullptr) {
    Gap gap = status_gap(name);
    if (gap.status == kStatusOk) gap.message = "the library opens another table of this name";
    out->gaps.push_back(gap);
    return false;
  }
  while (const char* raw = Vqnextrow(cursor)) rows->push_back(stored_row(cursor, raw));
  int16_t code = 0;
  Vqstatus(&code);
  const bool whole = code == kStatusEndOfData;
  if (!whole) {
    out->gaps.push_back(status_gap(name));
    rows->clear();
  }
  Vqclosetable(cursor);
  return whole;
}

// ---- the system tables ----

// A stored text up to a NUL, trailing blanks removed.
std::string trimmed(const std::string& text) {
  std::string s = text.substr(0, text.find('\0'));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void read_rules(const std::vector<StoredRow>& rows, Dictionary* out) {
  RuleRows rule_rows;
  rule_rows.kind = out->kind;
  for (const StoredRow& row : rows) add_rule_row(&rule_rows, row.bytes.data());
  int group = -1;
  for (const RuleEntry& e : rule_entries(&rule_rows)) {
    if (out->rules.empty() || e.group != group) {
      Rule rule;
      rule.number = e.number;
      rule.conditions = e.conditions;
      rule.text = trimmed(e.condition);
      out->rules.push_back(std::move(rule));
      group = e.group;
    }
    out->rules.back().targets.push_back({trimmed(e.table), trimmed(e.message)});
  }
}

void read_computed(const std::vector<StoredRow>& rows, Dictionary* out) {
  std::set<std::pair<std::string, std::string>> seen;  // the first row of a column counts
  for (const StoredRow& row : rows) {
    Computed c;
    c.table = trim_name(reinterpret_cast<const char*>(row.bytes.data()));
    c.column = trim_name(reinterpret_cast<const char*>(row.bytes.data() + kNameChars));
    if (!seen.insert({c.table, c.column}).second) continue;
    ComputedExpression e = decode_computed(row.bytes.data(), row.length);
    c.expression = std::move(e.text);
    c.operands = std::move(e.operands);
    out->computed.push_back(std::move(c));
  }
  std::sort(out->computed.begin(), out->computed.end(), [](const Computed& a, const Computed& b) {
    return a.table != b.table ? a.table < b.table : a.column < b.column;
  });
}

void read_views(const std::vector<StoredRow>& views_rows, const std::vector<StoredRow>& where_rows,
                DbHandle* db, Dictionary* out) {
  // A VIEWS row belongs to the view its name field names.
  std::map<std::string, std::vector<ViewLine>> lines_of;
  for (const StoredRow& row : views_rows) {
    std::string name = trim_name(reinterpret_cast<const char*>(row.bytes.data()));
    if (!name.empty()) add_view_row(&lines_of[name], row.bytes.data());
  }
  // The first VIEWWHER row of each view name, as a selection of the view's clause finds it.
  std::map<std::string, const StoredRow*> where_of;
  for (const StoredRow& row : where_rows)
    if (view_where_row_named(row.bytes.data()))
      where_of.emplace(std::string(reinterpret_cast<const char*>(row.bytes.data()), kNameChars), &row);
  std::map<std::string, const Table*> in_directory;  // the first directory entry of each view
  for (const Table& t : out->tables)
    if (t.kind == TableKind::kView && !t.name.empty()) in_directory.emplace(t.name, &t);

  std::set<std::string> names;
  for (const auto& [name, lines] : lines_of) names.insert(name);
  for (const auto& [name, table] : in_directory) names.insert(name);
  for (const std::string& name : names) {
    View view;
    view.name = name;
    auto entry = in_directory.find(name);
    const Table* own = entry != in_directory.end() ? entry->second : nullptr;
    view.in_directory = own != nullptr;
    TablePasswords pw = table_passwords(db, name);
    view.read_password = password_set(pw.read);
    view.modify_password = password_set(pw.modify);
    auto lines = lines_of.find(name);
    view.defined = lines != lines_of.end();
    if (view.defined) {
      for (const ViewLine& line : lines->second) {
        ViewColumn c;
        c.name = trim_name(line.column.c_str());
        c.tables = line.tables;
        if (own != nullptr)
          for (const Column& o : own->columns)
            if (o.name == c.name) c.type = o.type, c.length = o.length;
        view.columns.push_back(std::move(c));
      }
    } else if (own != nullptr) {  // no VIEWS rows: the view's columns as the directory has them
      for (const Column& o : own->columns) view.columns.push_back({o.name, o.type, o.length, {}});
    }
    for (const ViewColumn& c : view.columns)
      for (const std::string& t : c.tables)
        if (std::find(view.source_tables.begin(), view.source_tables.end(), t) == view.source_tables.end())
          view.source_tables.push_back(t);
    auto where = where_of.find(pad8(name));
    if (where != where_of.end() &&
        decode_view_where(where->second->bytes.data(), where->second->length, &view.where_tokens)) {
      view.has_where = true;
      view.where = where_tokens_text(view.where_tokens);
      if (!view.where.empty()) view.where.pop_back();  // the blank behind the last token
    }
    out->views.push_back(std::move(view));
  }
}

void read_forms(const std::vector<StoredRow>& rows, Dictionary* out) {
  // The rows of each form in FORMS order; each form is walked over its own rows from its first,
  // as a selection of the form's rows gives them.
  std::vector<std::vector<const StoredRow*>> rows_of;
  std::map<std::string, size_t> form_of;
  for (const StoredRow& row : rows) {
    auto [it, added] = form_of.emplace(std::string(reinterpret_cast<const char*>(row.bytes.data()), kNameChars),
                                       rows_of.size());
    if (added) rows_of.emplace_back();
    rows_of[it->second].push_back(&row);
  }
  for (const std::vector<const StoredRow*>& form_rows : rows_of) {
    size_t next = 1;
    FormRecord record = walk_form(form_rows[0]->bytes.data(), [&]() -> const uint8_t* {
      return next < form_rows.size() ? form_rows[next++]->bytes.data() : nullptr;
    });
    Form form;
    form.name = trim_name(record.name.c_str());
    for (const std::string& t : record.tables) form.tables.push_back(trim_name(t.c_str()));
    form.complete = record.complete;
    out->forms.push_back(std::move(form));
  }
  std::stable_sort(out->forms.begin(), out->forms.end(),
                   [](const Form& a, const Form& b) { return a.name < b.name; });
}

void read_reports(const std::vector<StoredRow>& rows, Dictionary* out) {
  std::map<std::string, std::string> reports;  // the first row of a report counts
  for (const StoredRow& row : rows) {
    ReportRecord r = decode_report_row(row.bytes.data());
    reports.emplace(trim_name(r.name.c_str()), trim_name(r.table.c_str()));
  }
  for (const auto& [name, table] : reports) out->reports.push_back({name, table});
}

// ---- settings ----

// The tolerance is stored as a 4-byte real: it is given as the shortest decimal that reads back
// as that real (0.001, not 0.0010000000474974513).
double stored_real(double value) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, static_cast<float>(value));
  if (error != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

std::string one_char(int16_t word) {
  char c = static_cast<char>(word & 0xFF);
  return c == '\0' ? std::string() : std::string(1, c);
}

std::string text_field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

void read_settings(DbHandle* db, Settings* out) {
  const DbSettings& s = db->settings;
  for (int i = 0; i < 4; ++i) out->option_flags[i] = s.option_flags[i];
  out->compare_tolerance = stored_real(s.compare_tolerance);
  for (int i = 0; i < 6; ++i) out->special_chars[i] = one_char(s.special_chars[i]);
  out->null_text = text_field(s.null_text, sizeof s.null_text);
  out->date_format = text_field(s.date_format, sizeof s.date_format);
  out->time_format = text_field(s.time_format, sizeof s.time_format);
  out->currency_symbol = text_field(s.currency_symbol, sizeof s.currency_symbol);
  out->day_pos = s.day_pos;
  out->month_pos = s.month_pos;
  out->year_pos = s.year_pos;
  out->hour_pos = s.hour_pos;
  out->minute_pos = s.minute_pos;
  out->second_pos = s.second_pos;
  for (int i = 0; i < 4; ++i) out->currency_words[i] = s.currency_words[i];
  out->stored_option = read_stored_option(db);
}

// ---- what refers to each table ----

int table_at(const Dictionary& dict, std::string_view name) {
  auto it = dict.table_keys.find(dictionary_key(name, dict.case_sensitive));
  return it == dict.table_keys.end() ? -1 : it->second;
}

// Adds item to a table's list unless it is there already (an item's links are made together, so
// it can only be the last one).
void link(std::vector<int>* list, int item) {
  if (list->empty() || list->back() != item) list->push_back(item);
}

void link_tables(Dictionary* d) {
  auto table = [d](const std::string& name) -> Table* {
    int i = table_at(*d, name);
    return i < 0 ? nullptr : &d->tables[static_cast<size_t>(i)];
  };
  for (size_t r = 0; r < d->rules.size(); ++r)
    for (const RuleTarget& target : d->rules[r].targets)
      if (Table* t = table(target.table)) link(&t->rules, static_cast<int>(r));
  for (size_t v = 0; v < d->views.size(); ++v)
    for (const std::string& name : d->views[v].source_tables)
      if (Table* t = table(name)) link(&t->views, static_cast<int>(v));
  for (size_t f = 0; f < d->forms.size(); ++f)
    for (const std::string& name : d->forms[f].tables)
      if (Table* t = table(name)) link(&t->forms, static_cast<int>(f));
  for (size_t r = 0; r < d->reports.size(); ++r)
    if (Table* t = table(d->reports[r].table)) link(&t->reports, static_cast<int>(r));
  for (size_t c = 0; c < d->computed.size(); ++c) {
    Table* t = table(d->computed[c].table);
    if (t == nullptr) continue;
    link(&t->computed, static_cast<int>(c));
    const Column* found = find_column(*d, *t, d->computed[c].column);
    if (found != nullptr && found->computed < 0)
      t->columns[static_cast<size_t>(found - t->columns.data())].computed = static_cast<int>(c);
  }
}

}  // namespace

bool read_dictionary(DbHandle* db, Dictionary* out) {
  *out = Dictionary();
  void* list = Vqtablelist(db, nullptr);  // refuses a handle that is not open
  if (list == nullptr) return false;
  Vqfree(list);
  out->kind = db->kind;
  out->format_number = db->format_number;
  out->owner = password_set(trim_name(db->owner));
  out->case_sensitive = db->settings.option_flags[0] != 0;
  read_settings(db, &out->settings);
  read_tables(db, out);

  std::vector<StoredRow> rows, where_rows;
  if (read_rows(db, "RULES", &rows, out)) read_rules(rows, out);
  if (read_rows(db, "COMPCOLS", &rows, out)) read_computed(rows, out);
  std::vector<StoredRow> views_rows;
  read_rows(db, "VIEWS", &views_rows, out);
  read_rows(db, "VIEWWHER", &where_rows, out);
  read_views(views_rows, where_rows, db, out);
  if (read_rows(db, "FORMS", &rows, out)) read_forms(rows, out);
  if (read_rows(db, "REPORTS", &rows, out)) read_reports(rows, out);
  link_tables(out);
  return true;
}

const Table* find_table(const Dictionary& dict, std::string_view name) {
  int i = table_at(dict, name);
  return i < 0 ? nullptr : &dict.tables[static_cast<size_t>(i)];
}

const Column* find_column(const Dictionary& dict, const Table& table, std::string_view name) {
  const std::string key = dictionary_key(name, dict.case_sensitive);
  for (const Column& c : table.columns)
    if (dictionary_key(c.name, dict.case_sensitive) == key) return &c;
  return nullptr;
}

std::vector<const Table*> tables_by_name(const Dictionary& dict, TableKind kind) {
  std::vector<const Table*> out;
  for (const Table& t : dict.tables)
    if (t.kind == kind) out.push_back(&t);
  std::stable_sort(out.begin(), out.end(), [](const Table* a, const Table* b) { return a->name < b->name; });
  return out;
}

const Gap* find_gap(const Dictionary& dict, std::string_view table) {
  for (const Gap& g : dict.gaps)
    if (g.table == table) return &g;
  return nullptr;
}

std::vector<std::string> refused_tables(const Dictionary& dict) {
  std::vector<std::string> names;
  for (const Gap& g : dict.gaps)
    if (g.refused) names.push_back(g.table);
  std::sort(names.begin(), names.end());
  return names;
}

const char* type_name_of(int type) {
  static const char* const kNames[] = {"INTEGER", "REAL", "TEXT", "DATE", "TIME", "DOLLAR", "DOUBLE", "NOTE"};
  int code = type < 0 ? -type : type;
  return code >= 1 && code <= 8 ? kNames[code - 1] : "";
}
