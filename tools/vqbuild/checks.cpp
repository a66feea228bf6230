// tools/vqbuild/checks.cpp: the checks after the build (see checks.h).
// The view check works through the library's public calls on the built files, as a program
// reading the database would: it saves the caller's settings (and the current user) first and
// puts them back at the end, so a build in the middle of a program's own library work leaves
// that work as it was.
#include "tools/vqbuild/checks.h"

#include <cctype>
#include <cstring>
#include <string>

#include "dblib/base/text_to_value.h"
#include "tools/vqbuild/system_tables.h"
#include "tools/vqbuild/value_errors.h"

namespace {

// Names as the library compares them: their first 8 characters, blank-padded, letter case
// ignored.
bool same_name(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < 8; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (std::toupper(x) != std::toupper(y)) return false;
  }
  return true;
}

// The result points into db.tables, so it holds only while that vector is left unchanged; null
// means no such table.
const TableSpec* table_named(const DatabaseSpec& db, const std::string& name) {
  for (const TableSpec& t : db.tables)
    if (same_name(t.name, name)) return &t;
  return nullptr;
}

const ColumnSpec* column_named(const TableSpec* t, const std::string& name) {
  if (t == nullptr) return nullptr;
  for (const ColumnSpec& c : t->columns)
    if (same_name(c.name, name)) return &c;
  return nullptr;
}

// Adds a warning unless an equal one (same line and text) is already there.
void warn(std::vector<BuildWarning>* out, int line, const std::string& what) {
  // One problem can be met more than once, for example when a rule lists the same closing table
  // twice and a condition's column is missing there; the repeat is dropped here.
  for (const BuildWarning& w : *out)
    if (w.line == line && w.what == what) return;
  out->push_back(BuildWarning{line, what});
}

// Closing tables are resolved first, because a condition that names no table of its own is tested
// against all of them. A finding is only a warning and the loops go on, so one bad name does not
// hide the next.
void check_rule(const DatabaseSpec& db, const LibSettings& settings, const RuleSpec& r,
                std::vector<BuildWarning>* out) {
  const std::string rule = "rule " + std::to_string(r.number) + ": ";
  std::vector<const TableSpec*> closing;
  for (const RuleCloseSpec& c : r.closings) {
    const TableSpec* t = table_named(db, c.table);
    if (t == nullptr) warn(out, c.line, rule + "no table " + c.table);
    else closing.push_back(t);
  }
  for (const RuleCondSpec& c : r.conditions) {
    // An own table replaces the closing tables. If it is unknown, tested stays empty and column
    // stays null, so the condition draws no follow-up warnings about its first column or its
    // value.
    std::vector<const TableSpec*> tested = closing;
    if (!c.table.empty()) {
      tested.clear();
      if (const TableSpec* t = table_named(db, c.table)) tested.push_back(t);
      else warn(out, c.line, rule + "no table " + c.table);
    }
    // The first table that has the column decides the type; the value is tried against that one
    // type only.
    const ColumnSpec* column = nullptr;
    for (const TableSpec* t : tested) {
      const ColumnSpec* found = column_named(t, c.column);
      if (found == nullptr) warn(out, c.line, rule + "table " + t->name + " has no column " + c.column);
      else if (column == nullptr) column = found;
    }
    if (!c.column2.empty()) {  // a second column, "COLUMN in TABLE"
      if (const TableSpec* t2 = table_named(db, c.table2)) {
        if (column_named(t2, c.column2) == nullptr)
          warn(out, c.line, rule + "table " + t2->name + " has no column " + c.column2);
      } else {
        warn(out, c.line, rule + "no table " + c.table2);
      }
    }
    // Codes above 9 compare with a column, such as 13 for EQA, so no value is converted for them.
    if (c.op > 9) {  // compared with another column
      if (c.column2.empty())
        warn(out, c.line, rule + "the operator compares with a column: write COLUMN in TABLE");
      continue;
    }
    // A comparison value is converted into the column's type when the rule is loaded.
    if (c.op < 1 || column == nullptr || c.value.empty()) continue;
    // Text takes the value as written, so there is no conversion that could fail; a note column is
    // passed over in the same way only in a kDbKindVqf database.
    if (column->type == kTypeText || (column->type == kTypeNote && db.kind == kDbKindVqf)) continue;
    uint8_t value[48];
    std::memset(value, 0, sizeof value);
    int length = static_cast<int>(c.value.size());
    int rc = dblib::text_to_value(settings, db.kind, c.value.c_str(), value, column->type, &length);
    if (rc != 0)
      warn(out, c.line,
           rule + "the value of " + column->name + ": " +
               conversion_failure(settings, db.kind, column->type, c.value, rc));
  }
}

void check_computed(const DatabaseSpec& db, const ComputedSpec& c, std::vector<BuildWarning>* out) {
  const std::string what = "computed column " + c.table + "." + c.column + ": ";
  const TableSpec* t = table_named(db, c.table);
  if (t == nullptr) {
    warn(out, c.line, what + "no table " + c.table);
    return;
  }
  if (column_named(t, c.column) == nullptr)
    warn(out, c.line, what + "table " + t->name + " has no column " + c.column);
  std::vector<uint8_t> words, operands;
  encode_expression(c.expression, c.line, &words, &operands);
  // The operand block starts with a 16-bit count, low byte first, followed by 14-byte entries
  // whose first 8 bytes are the blank-padded name. With two operands the entries start at bytes 2
  // and 16 and the block needs 30 bytes. The loop also stops at the first entry that would run
  // past the end.
  const size_t count = operands.size() >= 2 ? (operands[0] | operands[1] << 8) : 0;
  for (size_t i = 0; i < count && 2 + 14 * (i + 1) <= operands.size(); ++i) {
    std::string name(reinterpret_cast<const char*>(operands.data() + 2 + 14 * i), 8);
    name.erase(name.find_last_not_of(' ') + 1);
    bool found = false;
    for (const TableSpec& any : db.tables) found = found || column_named(&any, name) != nullptr;
    if (!found) warn(out, c.line, what + "operand " + name + " is no column of any table");
  }
}

// The clause as the library reads it: "WHERE" and the tokens, a token that holds a separator or
// the quote written in quotes (a quote inside doubled).
std::string clause_text(const std::vector<std::string>& tokens, const LibSettings& s) {
  const char blank = static_cast<char>(s.special_chars[0]);
  const char delimiter = static_cast<char>(s.special_chars[1]);
  const char quote = static_cast<char>(s.special_chars[4]);
  std::string clause = "WHERE";
  for (const std::string& t : tokens) {
    // An empty token must be quoted too, or nothing but blanks would be left of it. With ' as the
    // quote character, the token don't becomes 'don''t'.
    bool quoted = t.empty();
    for (char c : t) quoted = quoted || c == ' ' || c == blank || c == delimiter || c == quote;
    clause += ' ';
    if (!quoted) {
      clause += t;
      continue;
    }
    clause += quote;
    for (char c : t) {
      clause += c;
      if (c == quote) clause += quote;
    }
    clause += quote;
  }
  return clause;
}

std::string status_text() {
  int16_t code = 0;
  const char* message = Vqstatus(&code);
  std::string text = message != nullptr ? message : "status " + std::to_string(code);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Letters a-z folded to A-Z, as the library folds names when it compares them.
std::string folded(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string entry_word(const TableSpec& t) {
  return t.is_view ? "view " : t.is_system ? "system table " : "table ";
}

// Names that differ only in letter case: the library finds tables and columns case-blind unless
// the database's case_sensitive setting is on, so only the first of them can be reached.
void check_name_cases(const DatabaseSpec& db, std::vector<BuildWarning>* out) {
  if (db.kind == kDbKindVqf && !db.settings.absent && db.settings.option_flags[0] != 0) return;
  const std::string why = " only in letter case: the library finds names case-blind, so it reaches only one of them";
  for (size_t i = 0; i < db.tables.size(); ++i) {
    const TableSpec& t = db.tables[i];
    for (size_t k = 0; k < i; ++k) {
      const TableSpec& first = db.tables[k];
      if (first.name != t.name && folded(first.name) == folded(t.name))
        warn(out, t.line, entry_word(t) + t.name + " differs from " + entry_word(first) + first.name +
                              " (line " + std::to_string(first.line) + ")" + why);
    }
    for (size_t c = 0; c < t.columns.size(); ++c)
      for (size_t k = 0; k < c; ++k) {
        const ColumnSpec& a = t.columns[k];
        const ColumnSpec& b = t.columns[c];
        if (a.name != b.name && folded(a.name) == folded(b.name))
          warn(out, b.line, "column " + b.name + " of " + entry_word(t) + t.name + " differs from column " +
                                a.name + " (line " + std::to_string(a.line) + ")" + why);
      }
  }
}

}  // namespace

void check_definitions(const DatabaseSpec& db, const LibSettings& settings,
                       std::vector<BuildWarning>* out) {
  check_name_cases(db, out);
  for (const RuleSpec& r : db.rules) check_rule(db, settings, r, out);
  for (const ComputedSpec& c : db.computed) check_computed(db, c, out);
}

void check_views(const DatabaseSpec& db, const std::string& base, std::vector<BuildWarning>* out) {
  bool any = false;
  for (const ViewSpec& v : db.views) any = any || !v.where_tokens.empty();
  if (!any) return;
  if (Vqsettings() == nullptr) Vqstart();
  LibSettings* settings = Vqsettings();
  const LibSettings saved = *settings;
  int16_t saved_status = 0;
  Vqstatus(&saved_status);
  settings->multi_user = 0;
  settings->rule_checking = 0;

  DbHandle* handle = Vqopendb(base.c_str(), static_cast<int16_t>(db.kind));
  if (handle == nullptr) {
    warn(out, 0, "the views could not be checked: the built database does not open (" +
                     status_text() + ")");
  } else {
    Vquser(handle, db.owner.c_str());  // the owner may read every table
    for (const ViewSpec& v : db.views) {
      if (v.where_tokens.empty()) continue;
      const std::string clause = clause_text(v.where_tokens, *settings);
      std::string first_failure;
      bool compiled = false;
      std::vector<std::string> tried;
      for (const ViewColumnSpec& c : v.columns) {
        for (const std::string& table : c.tables) {
          bool seen = false;
          for (const std::string& t : tried) seen = seen || same_name(t, table);
          if (seen || compiled) continue;
          tried.push_back(table);
          TableCursor* cursor = Vqopentable(handle, table.c_str());
          if (cursor == nullptr) continue;
          compiled = Vqwhere(cursor, clause.c_str()) != 0;
          if (!compiled && first_failure.empty()) first_failure = table + ": " + status_text();
          Vqclosetable(cursor);
        }
      }
      if (!compiled && !first_failure.empty())
        warn(out, v.where_line, "view " + v.name + ": the WHERE clause does not compile on " +
                                    first_failure);
    }
    Vqclosedb(handle);
  }
  Vquser(nullptr, std::string(saved.user_name, 8).c_str());  // the caller's user's access again
  *settings = saved;
  Vqsetstatus(saved_status);
}
