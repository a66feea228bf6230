// tools/vqlint/database_facts.cpp: reading the dictionary through the library and the
// documenter's decoders.
#include "tools/vqlint/database_facts.h"

#include <cstring>
#include <unordered_map>

#include "dictionary/names.h"
#include "tools/vqlint/object_names.h"

namespace {

bool in_directory(const DatabaseFacts& facts, const char* name) {
  for (const TableFact& t : facts.tables)
    if (t.name == name) return true;
  return false;
}

// Opens a system table the directory holds; null with *failed false when it holds none, null
// with *failed true (and the reason) when it cannot be read. A password table may let the
// cursor open and refuse every row, so the first row is read as a probe before the cursor is
// opened anew for the caller.
TableCursor* open_definitions(DbHandle* db, const DatabaseFacts& facts, const char* name,
                              bool* failed, std::string* why) {
  *failed = false;
  if (!in_directory(facts, name)) return nullptr;
  const std::string cannot = std::string("the dictionary table ") + name + " cannot be read: ";
  TableCursor* cursor = open_system_table(db, name);
  if (cursor != nullptr) {
    int16_t code = 0;
    const bool refused = Vqnextrow(cursor) == nullptr && (Vqstatus(&code), code != kStatusEndOfData);
    if (refused) *why = cannot + library_status();
    Vqclosetable(cursor);
    cursor = refused ? nullptr : open_system_table(db, name);
    if (cursor == nullptr && !refused) *why = cannot + library_status();
  } else {
    *why = cannot + library_status();
  }
  *failed = cursor == nullptr;
  return cursor;
}

// True when the rows of a cursor ran out at the end of the table, not on a failure.
bool ended_well(const char* table, std::string* why) {
  int16_t code = 0;
  Vqstatus(&code);
  if (code == kStatusEndOfData || code == kStatusOk) return true;
  *why = std::string("the dictionary table ") + table + " cannot be read: " + library_status();
  return false;
}

bool read_tables(DbHandle* db, DatabaseFacts* facts, std::string* why) {
  auto* list = static_cast<TableListEntry*>(Vqtablelist(db, nullptr));
  if (list == nullptr) {
    *why = "the table directory cannot be read: " + library_status();
    return false;
  }
  const int count = db->table_count > 0 ? db->table_count : 0;
  for (int i = 0; i < count; ++i) {
    TableFact table;
    table.name = std::string(list[i].name, strnlen(list[i].name, 9));
    table.is_view = list[i].row_count < 0;
    table.is_system = is_system_table(table.name.c_str());
    auto* columns = static_cast<ColumnListEntry*>(Vqcolumnlist(db, table.name.c_str(), nullptr));
    if (columns == nullptr) {
      Vqfree(list);
      *why = "the columns of " + table.name + " cannot be listed: " + library_status();
      return false;
    }
    for (int c = 0; c < list[i].column_count && columns[c].name[0] != '\0'; ++c)
      table.columns.push_back({std::string(columns[c].name, strnlen(columns[c].name, 9)),
                               columns[c].index_flag != 0});
    Vqfree(columns);
    facts->by_key.emplace(name_key(table.name, facts->case_sensitive), facts->tables.size());
    facts->tables.push_back(std::move(table));
  }
  Vqfree(list);
  return true;
}

bool read_computed(DbHandle* db, DatabaseFacts* facts, std::string* why) {
  bool failed = false;
  TableCursor* cursor = open_definitions(db, *facts, "COMPCOLS", &failed, why);
  if (cursor == nullptr) return !failed;
  while (const char* raw = Vqnextrow(cursor)) {
    int length = 0;
    std::vector<uint8_t> row = copy_row(cursor, raw, &length);
    ComputedFact fact;
    fact.table = trim_name(reinterpret_cast<const char*>(row.data()));
    fact.column = trim_name(reinterpret_cast<const char*>(row.data() + kNameChars));
    fact.expression = decode_computed(row.data(), length);
    facts->computed.push_back(std::move(fact));
  }
  bool ok = ended_well("COMPCOLS", why);
  Vqclosetable(cursor);
  return ok;
}

// The names of the definitions in a system table (the first 8 bytes of its rows).
bool read_names(DbHandle* db, const DatabaseFacts& facts, const char* table,
                std::vector<std::string>* names, std::string* why) {
  bool failed = false;
  TableCursor* cursor = open_definitions(db, facts, table, &failed, why);
  if (cursor == nullptr) return !failed;
  *names = collect_names(cursor);
  bool ok = ended_well(table, why);
  Vqclosetable(cursor);
  return ok;
}

// Fails when the directory holds the table and it cannot be read, for the decoders that open it
// themselves and take a failure for "no definition".
bool check_readable(DbHandle* db, const DatabaseFacts& facts, const char* table, std::string* why) {
  bool failed = false;
  TableCursor* cursor = open_definitions(db, facts, table, &failed, why);
  if (cursor != nullptr) Vqclosetable(cursor);
  return !failed;
}

bool read_views(DbHandle* db, DatabaseFacts* facts, std::string* why) {
  std::vector<std::string> names;
  if (!read_names(db, *facts, "VIEWS", &names, why)) return false;
  if (!check_readable(db, *facts, "VIEWWHER", why)) return false;
  for (const std::string& name : names) {
    ViewFact view;
    view.name = trim_name(name.c_str());
    view.lines = read_view_lines(db, name);
    read_view_where(db, name, &view.where);
    facts->views.push_back(std::move(view));
  }
  return true;
}

bool read_reports(DbHandle* db, DatabaseFacts* facts, std::string* why) {
  std::vector<std::string> names;
  if (!read_names(db, *facts, "REPORTS", &names, why)) return false;
  for (const std::string& name : names) {
    ReportRecord record;
    if (read_report(db, name, &record) == ReadResult::kWhereFailed) {
      *why = "the report " + trim_name(name.c_str()) + " cannot be read: " + library_status();
      return false;
    }
    facts->reports.push_back({trim_name(name.c_str()), trim_name(record.table.c_str())});
  }
  return true;
}

// FORMS is read once: its rows are gathered by form name in reading order, and each form is
// walked over its own rows from its first one, as a selection of the form's rows would give them.
bool read_forms(DbHandle* db, DatabaseFacts* facts, std::string* why) {
  bool failed = false;
  TableCursor* cursor = open_definitions(db, *facts, "FORMS", &failed, why);
  if (cursor == nullptr) return !failed;
  std::vector<std::vector<std::vector<uint8_t>>> rows_of;  // per form, in first-seen order
  std::unordered_map<std::string, size_t> form_of;
  std::vector<uint8_t> row = row_buffer_for(cursor);
  while (fetch_row(cursor, &row)) {
    std::string name(reinterpret_cast<const char*>(row.data()), kNameChars);
    auto [it, added] = form_of.emplace(name, rows_of.size());
    if (added) rows_of.emplace_back();
    rows_of[it->second].push_back(row);
  }
  bool ok = ended_well("FORMS", why);
  Vqclosetable(cursor);
  if (!ok) return false;
  for (const auto& rows : rows_of) {
    size_t next = 1;
    FormRecord form = walk_form(rows[0].data(), [&]() -> const uint8_t* {
      return next < rows.size() ? rows[next++].data() : nullptr;
    });
    form.name = trim_name(form.name.c_str());
    for (std::string& table : form.tables) table = trim_name(table.c_str());
    facts->forms.push_back(std::move(form));
  }
  return true;
}

}  // namespace

std::string library_status() {
  int16_t code = 0;
  const char* message = Vqstatus(&code);
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text + " (status " + std::to_string(code) + ")";
}

bool read_database_facts(DbHandle* db, DatabaseFacts* facts, std::string* why) {
  *facts = DatabaseFacts{};
  facts->case_sensitive = db->settings.option_flags[0] != 0;
  if (!read_tables(db, facts, why)) return false;
  if (!check_readable(db, *facts, "RULES", why)) return false;
  if (in_directory(*facts, "RULES")) {
    build_rules_list(db, &facts->rules);
    if (!facts->rules.present) {
      *why = "the dictionary table RULES cannot be read: " + library_status();
      return false;
    }
  }
  return read_computed(db, facts, why) && read_views(db, facts, why) &&
         read_forms(db, facts, why) && read_reports(db, facts, why);
}

const TableFact* find_table(const DatabaseFacts& facts, const std::string& name) {
  auto it = facts.by_key.find(name_key(name, facts.case_sensitive));
  return it == facts.by_key.end() ? nullptr : &facts.tables[it->second];
}

const ColumnFact* find_column(const DatabaseFacts& facts, const TableFact& table,
                              const std::string& name) {
  std::string key = name_key(name, facts.case_sensitive);
  for (const ColumnFact& c : table.columns)
    if (name_key(c.name, facts.case_sensitive) == key) return &c;
  return nullptr;
}
