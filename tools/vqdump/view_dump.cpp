// tools/vqdump/view_dump.cpp: a view's definition and the rows it selects.
#include "tools/vqdump/view_dump.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "dictionary/names.h"
#include "tools/vqdump/dump_rows.h"
#include "tools/vqdump/value_text.h"

namespace {

std::string shown(const std::string& text) {
  return escaped(text.data(), static_cast<int>(text.size()), false);
}

std::string joined(const std::vector<std::string>& names, const char* separator) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : separator) + shown(n);
  return out;
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + shown(names[i]);
  return out;
}

// The view of that name: the one of exactly that name, else one the database takes for it.
const View* find_view(const Dictionary& dict, const std::string& name) {
  for (const View& v : dict.views)
    if (v.name == name) return &v;
  const std::string key = dictionary_key(name, dict.case_sensitive);
  for (const View& v : dict.views)
    if (dictionary_key(v.name, dict.case_sensitive) == key) return &v;
  return nullptr;
}

// Why a system table's rows are missing from the model, in words.
std::string gap_text(const Gap& gap) {
  if (gap.refused) return "this user may not read " + gap.table + "; give --user OWNER";
  return gap.table + " cannot be read (" + (gap.message.empty() ? "status " + std::to_string(gap.status)
                                                              : gap.message) + ")";
}

bool not_shown(CheckedOutput* out, const std::string& why) {
  output_printf(out, "  (rows not shown: %s)\n", why.c_str());
  return true;
}

// The entries of the source table's column list for the view's columns, in the view's order.
// False, with *why, when the table or one of the columns is not there.
bool view_columns(DbHandle* db, const Dictionary& dict, const View& view, const std::string& source,
                  std::vector<ColumnListEntry>* entries, std::string* why) {
  const Table* table = find_table(dict, source);
  void* list = table != nullptr ? Vqcolumnlist(db, source.c_str(), nullptr) : nullptr;
  if (list == nullptr) {
    *why = "the table it draws from, " + shown(source) + ", is not in the database";
    return false;
  }
  // The list holds as many entries as the directory gives the table the library finds by this
  // name, which is the model's table of this name.
  const auto* all = static_cast<const ColumnListEntry*>(list);
  const size_t count = table->columns.size();
  bool found_all = true;
  for (const ViewColumn& c : view.columns) {
    const std::string key = dictionary_key(c.name, dict.case_sensitive);
    size_t i = 0;
    while (i < count && dictionary_key(std::string(all[i].name, strnlen(all[i].name, sizeof all[i].name)),
                                       dict.case_sensitive) != key)
      ++i;
    if (i == count) {
      *why = "its column " + shown(c.name) + " is no column of " + shown(source);
      found_all = false;
      break;
    }
    entries->push_back(all[i]);
  }
  Vqfree(list);
  return found_all;
}

// The user's clause without its leading WHERE.
std::string condition_of(const char* where) {
  std::string text = where;
  size_t start = text.find_first_not_of(' ');
  if (start != std::string::npos && strncasecmp(text.c_str() + start, "WHERE", 5) == 0) start += 5;
  start = text.find_first_not_of(' ', start == std::string::npos ? text.size() : start);
  return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

void print_view_definition(CheckedOutput* out, const Dictionary& dict, const std::string& name) {
  if (const Gap* gap = find_gap(dict, "VIEWS")) {
    output_printf(out, "  Definition not shown: %s\n", gap_text(*gap).c_str());
    return;
  }
  const View* view = find_view(dict, name);
  if (view == nullptr || !view->defined) {
    output_printf(out, "  Definition: none is stored in VIEWS\n");
    return;
  }
  output_printf(out, "  Drawn from %s:\n", joined(view->source_tables, ", ").c_str());
  for (const ViewColumn& c : view->columns)
    output_printf(out, "    %-8s from %s\n", shown(c.name).c_str(), joined(c.tables, " ").c_str());
  if (const Gap* gap = find_gap(dict, "VIEWWHER"))
    output_printf(out, "  WHERE clause not shown: %s\n", gap_text(*gap).c_str());
  else if (view->has_where && !view->where.empty())
    output_printf(out, "  WHERE %s\n", shown(view->where).c_str());
  else
    output_printf(out, "  No WHERE clause: every row\n");
}

bool print_view_rows(CheckedOutput* out, DbHandle* db, const Dictionary& dict,
                     const std::string& name, const char* where, long limit) {
  if (const Gap* gap = find_gap(dict, "VIEWS"))
    return not_shown(out, "its definition is not known: " + gap_text(*gap));
  const View* view = find_view(dict, name);
  if (view == nullptr || !view->defined)
    return not_shown(out, "no definition of the view is stored in VIEWS");
  if (view->source_tables.empty()) return not_shown(out, "its definition names no table");
  if (view->source_tables.size() > 1)
    return not_shown(out, "the view joins " + listed(view->source_tables) +
                              ", and vqdump selects no joined rows; see the rows of those tables");
  if (const Gap* gap = find_gap(dict, "VIEWWHER"))
    return not_shown(out, "its WHERE clause is not known: " + gap_text(*gap));
  const std::string& source = view->source_tables[0];
  std::vector<ColumnListEntry> columns;
  std::string why;
  if (!view_columns(db, dict, *view, source, &columns, &why)) return not_shown(out, why);

  TableCursor* cursor = Vqopentable(db, source.c_str());
  if (cursor == nullptr) {
    if (status_code() == kStatusNoAccess)
      return not_shown(out, "its rows come from " + shown(source) + ", which this user may not read");
    fail(shown(name) + ": " + shown(source));
    return false;
  }
  std::vector<std::string> words;
  if (view->has_where && !view_where_words(db, view->where_tokens, &words)) {
    Vqclosetable(cursor);
    return not_shown(out, "its stored WHERE clause cannot be given to the library (the database"
                          " has no quote character for its quoted values)");
  }
  if (where != nullptr) {
    const std::string condition = condition_of(where);
    if (words.empty()) {
      words = {condition};
    } else {
      words.insert(words.begin(), "(");
      for (const char* w : {")", "AND", "("}) words.push_back(w);
      words.push_back(condition);
      words.push_back(")");
    }
  }
  if (!words.empty()) {
    const std::string clause = where_clause(db, words);
    if (Vqwhere(cursor, clause.c_str()) == 0) {
      bool ok = true;
      if (where != nullptr) {
        fail(shown(name) + ": " + shown(clause));
        ok = false;
      } else {
        not_shown(out, "the library does not take its WHERE clause on " + shown(source) + ": " +
                           status_text());
      }
      Vqclosetable(cursor);
      return ok;
    }
  }
  const bool ok = print_cursor_rows(out, db, cursor, columns, limit);
  if (!ok) fail(shown(name));
  Vqclosetable(cursor);
  return ok;
}
