// tools/vqdict/dictionary.cpp: gathering a database's dictionary into one record.
// The decoding of the system tables is the documenter's (dictdoc/): computed expressions, the
// rules list, view lines and WHERE tokens, the forms walk. This file only reads each system table
// once and files what the decoders return.
#include "tools/vqdict/dictionary.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "dictdoc/computed_columns.h"
#include "dictdoc/forms.h"
#include "dictdoc/names.h"
#include "dictdoc/rules_list.h"
#include "dictdoc/views.h"
#include "tools/vqdict/open_db.h"
#include "tools/vqdict/text_encoding.h"

namespace {

// Builds one Dictionary record from an open database. read_dictionary takes the library's table
// list, files each entry as view, system table or user table, probes six system tables for access
// and damage, and then runs one reader for each kind of content. The readers append to the same
// record and share no other state. The view entries stay pointers into the table list, so that
// list has to outlive read_views. The small helpers at the top turn fixed-width, blank-padded
// fields into plain strings.
std::string trimmed_bytes(const uint8_t* field, int width) {
  std::string s(reinterpret_cast<const char*>(field), static_cast<size_t>(width));
  size_t end = s.find('\0');
  // The cut at the first zero byte comes before the blanks are stripped, so "QTY", two blanks, a
  // zero byte and leftovers give "QTY". A field without a zero byte is taken at full width.
  if (end != std::string::npos) s.resize(end);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string trimmed(const std::string& s) { return trimmed_bytes(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size())); }

// A password field holds one unless it is blank or NONE.
bool password_set(const std::string& password) {
  // Trimming first makes a field of blanks empty and lets a padded "NONE" compare equal; the
  // comparison is case-sensitive.
  const std::string p = trimmed(password);
  return !p.empty() && p != "NONE";
}

// Whether the current user may read the table: neither opening it nor reading its first row is
// refused.
bool refused(DbHandle* db, const char* name) {
  // True means access was denied. Any other failure gives false and is left for scan_failure to
  // report.
  int16_t code = 0;
  TableCursor* cursor = Vqopentable(db, name);
  Vqstatus(&code);
  if (cursor == nullptr) return code == kStatusNoAccess;
  Vqnextrow(cursor);
  // The status is taken before the cursor is closed, so the code tested is the one the row fetch
  // left.
  Vqstatus(&code);
  Vqclosetable(cursor);
  return code == kStatusNoAccess;
}

// Reads every row of a readable table; "" when the rows end normally, else the library's status.
std::string scan_failure(DbHandle* db, const char* name) {
  TableCursor* cursor = Vqopentable(db, name);
  if (cursor == nullptr) return library_status_text();
  // The rows themselves are dropped. A null row ends the loop both at the end of the data and on
  // an error, and the status read next tells the two apart.
  while (Vqnextrow(cursor) != nullptr) {
  }
  int16_t code = 0;
  Vqstatus(&code);
  std::string failure = code == kStatusEndOfData ? "" : library_status_text();
  Vqclosetable(cursor);
  return failure;
}

const ColumnListEntry* column_at(const void* list, int i) {
  // The list is an untyped block of entries lying one after another, so entry i starts i times the
  // entry size from its beginning.
  return reinterpret_cast<const ColumnListEntry*>(static_cast<const uint8_t*>(list) +
                                                  static_cast<size_t>(i) * sizeof(ColumnListEntry));
}

// The columns of the table or view at `position` in the directory: as many as its entry states.
// A list that ends early (a column whose name is empty ends the library's list) is named in
// *damaged.
std::vector<DictColumn> read_columns(DbHandle* db, int position, const std::string& table, int count,
                                     std::vector<std::string>* damaged) {
  std::vector<DictColumn> columns;
  void* list = column_list_at(db, position);
  if (list == nullptr) {
    damaged->push_back(utf8_from_dos(table) + ": its columns: " + library_status_text());
    return columns;
  }
  for (int i = 0; i < count; ++i) {
    const ColumnListEntry* e = column_at(list, i);
    if (e->name[0] == '\0') {
      damaged->push_back(table + ": the column list ends after " + std::to_string(i) + " of its " +
                         std::to_string(count) + " columns (column " + std::to_string(i + 1) + " has no name)");
      break;
    }
    DictColumn c;
    c.name = trim_name(e->name);
    c.type = e->type;
    c.length = e->length;
    c.position = i + 1;
    c.offset = e->offset;
    c.indexed = e->index_flag != 0;
    columns.push_back(std::move(c));
  }
  Vqfree(list);
  return columns;
}

void read_computed(DbHandle* db, Dictionary* out) {
  TableCursor* cursor = open_system_table(db, "COMPCOLS");
  if (cursor == nullptr) return;
  std::set<std::pair<std::string, std::string>> seen;  // the first row of a column counts
  while (const char* raw = Vqnextrow(cursor)) {
    int length = 0;
    std::vector<uint8_t> row = copy_row(cursor, raw, &length);
    DictComputed c;
    c.table = trimmed_bytes(row.data(), kNameChars);
    // The table name starts at byte 0 of the row and the column name at byte 8.
    c.column = trimmed_bytes(row.data() + 8, kNameChars);
    // insert reports false for a pair already seen, so a repeated row is skipped before its
    // expression is decoded.
    if (!seen.insert({c.table, c.column}).second) continue;
    ComputedExpression e = decode_computed(row.data(), length);
    c.expression = e.text;
    for (const ComputedOperand& o : e.operands) c.operands.push_back({o.name, o.quoted});
    out->computed.push_back(std::move(c));
  }
  Vqclosetable(cursor);
  // Each table and column pair occurs once by now, so a plain sort gives one fixed order.
  std::sort(out->computed.begin(), out->computed.end(), [](const DictComputed& a, const DictComputed& b) {
    return a.table != b.table ? a.table < b.table : a.column < b.column;
  });
}

// A view's entry in the directory, with its place there.
struct DirectoryView {
  const TableListEntry* entry;
  int position;
};

void read_views(DbHandle* db, const std::vector<DirectoryView>& directory_views, Dictionary* out) {
  std::set<std::string> names;
  for (const DirectoryView& v : directory_views) names.insert(trim_name(v.entry->name));
  if (TableCursor* cursor = open_system_table(db, "VIEWS")) {
    for (const std::string& n : collect_names(cursor)) names.insert(trimmed(n));
    Vqclosetable(cursor);
  }
  for (const std::string& name : names) {
    if (name.empty()) continue;
    DictView view;
    view.name = name;
    std::vector<DictColumn> own;
    for (const DirectoryView& v : directory_views) {
      if (trim_name(v.entry->name) != name) continue;
      view.in_directory = true;
      own = read_columns(db, v.position, name, v.entry->column_count, &out->damaged);
    }
    TablePasswords pw = table_passwords(db, name);
    view.read_password = password_set(pw.read);
    view.modify_password = password_set(pw.modify);
    std::vector<ViewLine> lines = read_view_lines(db, pad8(name));
    auto typed = [&](DictViewColumn* c) {
      for (const DictColumn& o : own)
        if (o.name == c->name) {
          c->type = o.type;
          c->length = o.length;
        }
    };
    for (const ViewLine& line : lines) {
      DictViewColumn c;
      c.name = trimmed(line.column);
      c.tables = line.tables;
      typed(&c);
      view.columns.push_back(std::move(c));
    }
    if (lines.empty()) {  // no VIEWS rows: the view's columns as the directory has them
      for (const DictColumn& o : own) view.columns.push_back({o.name, o.type, o.length, {}});
    }
    std::vector<WhereToken> tokens;
    if (read_view_where(db, name, &tokens)) {
      view.has_where = true;
      view.where = where_tokens_text(tokens);
      if (!view.where.empty()) view.where.pop_back();  // the blank behind the last token
    }
    out->views.push_back(std::move(view));
  }
}

void read_rules(DbHandle* db, Dictionary* out) {
  RulesList list;
  build_rules_list(db, &list);
  int group = -1;
  for (const RuleEntry& e : list.entries) {
    // Neighbouring entries of one group make one rule: the first supplies number, conditions and
    // text, and each adds a target. Groups 0, 0, 1 give two rules, the first with two targets. The
    // empty test starts a rule for the first entry whatever its group is.
    if (out->rules.empty() || e.group != group) {
      DictRule rule;
      rule.number = e.number;
      rule.conditions = e.conditions;
      rule.text = trimmed(e.condition);
      out->rules.push_back(std::move(rule));
      group = e.group;
    }
    out->rules.back().targets.push_back({trimmed(e.table), trimmed(e.message)});
  }
}

void read_forms(DbHandle* db, Dictionary* out) {
  TableCursor* cursor = open_system_table(db, "FORMS");
  if (cursor == nullptr) return;
  // The rows of each form in FORMS order, gathered in one pass.
  std::map<std::string, std::vector<std::vector<uint8_t>>> rows;
  // One buffer serves every fetch; push_back stores a copy, so the next fetch cannot change rows
  // already gathered.
  std::vector<uint8_t> row = row_buffer_for(cursor);
  while (fetch_row(cursor, &row)) rows[std::string(reinterpret_cast<const char*>(row.data()), kNameChars)].push_back(row);
  Vqclosetable(cursor);
  for (const auto& [name, form_rows] : rows) {
    // Row 0 is handed to walk_form directly, so the callback starts at row 1 and returns null once
    // the form's rows are used up. Row 0 exists because a map entry is made only when a row is
    // added.
    size_t next = 1;
    FormRecord form = walk_form(form_rows[0].data(), [&]() -> const uint8_t* {
      return next < form_rows.size() ? form_rows[next++].data() : nullptr;
    });
    DictForm f;
    f.name = trimmed(name);
    for (const std::string& t : form.tables) f.tables.push_back(trimmed(t));
    f.complete = form.complete;
    out->forms.push_back(std::move(f));
  }
  // The map was ordered by the padded bytes, where the padding takes part in the comparison;
  // sorting again orders the forms by their trimmed names.
  std::sort(out->forms.begin(), out->forms.end(), [](const DictForm& a, const DictForm& b) { return a.name < b.name; });
}

void read_reports(DbHandle* db, Dictionary* out) {
  TableCursor* cursor = open_system_table(db, "REPORTS");
  if (cursor == nullptr) return;
  std::map<std::string, std::string> reports;  // the first row of a report counts
  std::vector<uint8_t> row = row_buffer_for(cursor);
  while (fetch_row(cursor, &row))
    reports.emplace(trimmed_bytes(row.data(), kNameChars), trimmed_bytes(row.data() + 8, kNameChars));
  Vqclosetable(cursor);
  // The map already runs in name order, so the reports need no sort.
  for (const auto& [name, table] : reports) out->reports.push_back({name, table});
}

// The tolerance is stored as a 4-byte real: it is given as the shortest decimal that reads back
// as that real (0.001, not 0.0010000000474974513).
double stored_real(double value) {
  char text[64];
  // to_chars without a precision writes the shortest digits that give the same float back, hence
  // the cast from double. One byte is held back for the terminator strtod needs.
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, static_cast<float>(value));
  if (error != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

std::string one_char(int16_t word) {
  // The low byte of the word is the character and the high byte is ignored; a low byte of zero
  // gives an empty string.
  char c = static_cast<char>(word & 0xFF);
  return c == '\0' ? std::string() : std::string(1, c);
}

std::string text_field(const char* field, size_t size) {
  // strnlen stops at the field's size, so a field filled to its last byte needs no terminator.
  // Blanks at the end are kept here, unlike in trimmed_bytes.
  std::string s(field, strnlen(field, size));
  return s;
}

void read_settings(DbHandle* db, DictSettings* out) {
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

}  // namespace

const char* type_name_of(int type) {
  static const char* const kNames[] = {"INTEGER", "REAL", "TEXT", "DATE", "TIME", "DOLLAR", "DOUBLE", "NOTE"};
  // The sign is dropped, so 3 and -3 both give "TEXT". Codes 0 and 9 fall outside the table and
  // give "", not null.
  int code = type < 0 ? -type : type;
  return code >= 1 && code <= 8 ? kNames[code - 1] : "";
}

namespace {

// The documenter's operator and connector texts carry a blank on each side.
std::string inner_words(const char* text) {
  std::string s = text;
  // " AND " has five characters, and the three from index 1 are "AND". The size test keeps the
  // subtraction from wrapping round on a text shorter than two characters.
  return s.size() >= 2 ? s.substr(1, s.size() - 2) : s;
}

}  // namespace

std::string operator_word(int op) { return inner_words(rule_operator_text(op)); }

std::string connector_words(int code) { return inner_words(rule_connector_text(code)); }

std::string condition_text(const DictCondition& c, bool first) {
  std::string text = trimmed(render_rule_condition(c));
  // The connector of a first condition is dropped whatever its value, since nothing stands before
  // it.
  if (first) return text;
  std::string connector = connector_words(c.connector);
  return connector.empty() ? text : connector + " " + text;
}

bool read_dictionary(DbHandle* db, Dictionary* out) {
  *out = Dictionary();
  void* list = Vqtablelist(db, nullptr);
  if (list == nullptr) return false;
  out->kind = db->kind;
  out->format_number = db->format_number;
  out->owner = password_set(trim_name(db->owner));
  read_settings(db, &out->settings);

  const TableListEntry* entries = static_cast<const TableListEntry*>(list);
  std::vector<DirectoryView> views;
  std::set<std::string> present;
  for (int i = 0; i < db->table_count; ++i) {
    const TableListEntry& e = entries[i];
    if (e.name[0] == '\0') {
      out->damaged.push_back("the table list ends after " + std::to_string(i) + " of its " +
                             std::to_string(db->table_count) + " entries (entry " + std::to_string(i + 1) +
                             " has no name)");
      break;
    }
    present.insert(e.name);
    if (e.row_count < 0) {
      views.push_back({&e, i});
    } else if (is_system_table(e.name)) {
      out->system_tables.push_back({e.name, e.row_count});
    } else {
      DictTable t;
      t.name = trim_name(e.name);
      t.directory_position = i;
      t.rows = e.row_count;
      TablePasswords pw = table_passwords(db, t.name);
      t.read_password = password_set(pw.read);
      t.modify_password = password_set(pw.modify);
      t.columns = read_columns(db, i, t.name, e.column_count, &out->damaged);
      out->tables.push_back(std::move(t));
    }
  }
  for (const char* name : {"COMPCOLS", "VIEWS", "VIEWWHER", "RULES", "FORMS", "REPORTS"}) {
    if (present.count(name) == 0) continue;
    if (refused(db, name)) {
      out->unreadable.push_back(name);
    } else if (std::string failure = scan_failure(db, name); !failure.empty()) {
      out->damaged.push_back(std::string(name) + ": " + failure);
    }
  }

  read_computed(db, out);
  read_views(db, views, out);
  read_rules(db, out);
  read_forms(db, out);
  read_reports(db, out);
  Vqfree(list);

  auto by_name = [](const auto& a, const auto& b) { return a.name < b.name; };
  std::stable_sort(out->tables.begin(), out->tables.end(), by_name);
  std::stable_sort(out->system_tables.begin(), out->system_tables.end(), by_name);
  std::sort(out->unreadable.begin(), out->unreadable.end());
  return true;
}
