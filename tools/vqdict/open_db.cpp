// tools/vqdict/open_db.cpp: opening databases, the dictionary's gaps as vqdict reports them,
// reaching a table by its directory position, and writing output files.
#include "tools/vqdict/open_db.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/platform.h"
#include "tools/vqdict/text_encoding.h"

namespace {

std::string status_text(std::string message, int16_t code) {
  while (!message.empty() && message.back() == ' ') message.pop_back();
  if (message.empty()) message = "library failure";
  return message + " (status " + std::to_string(code) + ")";
}

bool same_but_case(const char* a, const char* b) {
  for (int i = 0; i < 9; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
    if (x == '\0') return true;
  }
  return true;
}

// Calls `call` with the name of the table at `position` while the earlier tables whose names
// equal it but for case are hidden from the library's look-up by name.
template <class Call>
auto with_table_at(DbHandle* db, int position, Call call) {
  struct Hidden {
    int at;
    char name[sizeof(TableDef::name)];
  };
  std::vector<Hidden> hidden;
  char name[sizeof(TableDef::name)] = {};
  const bool valid = db != nullptr && db->tables != nullptr && position >= 0 && position < db->table_count;
  if (valid) {
    std::memcpy(name, db->tables[position].name, sizeof name);
    name[sizeof name - 1] = '\0';
    for (int i = 0; i < position; ++i) {
      TableDef& t = db->tables[i];
      if (!same_but_case(t.name, name)) continue;
      Hidden h{i, {}};
      std::memcpy(h.name, t.name, sizeof h.name);
      hidden.push_back(h);
      std::memset(t.name, 0, sizeof t.name);
    }
  }
  auto result = call(valid ? name : "");
  for (const Hidden& h : hidden) std::memcpy(db->tables[h.at].name, h.name, sizeof h.name);
  return result;
}

}  // namespace

std::string library_status_text() {
  int16_t code = 0;
  const char* message = Vqstatus(&code);
  return status_text(message != nullptr ? message : "", code);
}

std::vector<std::string> damaged_tables(const Dictionary& dict) {
  static const char* const kOrder[] = {"COMPCOLS", "VIEWS", "VIEWWHER", "RULES", "FORMS", "REPORTS"};
  std::vector<const Gap*> damaged;
  for (const Gap& g : dict.gaps)
    if (!g.refused) damaged.push_back(&g);
  auto rank = [](const Gap* g) {
    return std::find_if(std::begin(kOrder), std::end(kOrder), [&](const char* n) { return g->table == n; }) -
           std::begin(kOrder);
  };
  std::stable_sort(damaged.begin(), damaged.end(), [&](const Gap* a, const Gap* b) { return rank(a) < rank(b); });
  std::vector<std::string> texts;
  for (const Gap* g : damaged) texts.push_back(g->table + ": " + status_text(g->message, g->status));
  for (const Table& t : dict.tables) {
    const size_t count = t.columns.size();
    for (size_t i = 0; i < count; ++i) {
      if (!t.columns[i].name.empty()) continue;
      texts.push_back(utf8_from_dos(t.name) + ": the column list ends after " + std::to_string(i) + " of its " +
                      std::to_string(count) + " columns (column " + std::to_string(i + 1) + " has no name)");
      break;
    }
  }
  return texts;
}

int directory_position(const Dictionary& dict, const Table& table) {
  return static_cast<int>(&table - dict.tables.data());
}

DbHandle* open_database(const std::string& base, int kind, const std::string& user, std::string* why) {
  DbHandle* db = Vqopendb(base.c_str(), static_cast<int16_t>(kind == 0 ? kDbKindVqf : kind));
  if (db == nullptr) {
    std::string first = library_status_text();
    int16_t code = 0;
    Vqstatus(&code);
    if (kind == 0 && code == kStatusDbNotFound) db = Vqopendb(base.c_str(), kDbKindVqs);
    if (db == nullptr) {
      *why = base + ": " + first;
      return nullptr;
    }
  }
  if (!user.empty()) Vquser(db, user.c_str());
  return db;
}

void add_database_inputs(const DbHandle* db, InputFiles* inputs) {
  char name[sizeof db->name];
  std::memcpy(name, db->name, sizeof name);
  name[sizeof name - 1] = '\0';
  if (db->digit_pos < 0 || db->digit_pos >= static_cast<int>(sizeof name) - 1) return;
  for (char digit : {'1', '2', '3'}) {
    name[db->digit_pos] = digit;
    add_input(inputs, name);
  }
}

TableCursor* open_table_at(DbHandle* db, int position) {
  return with_table_at(db, position, [db](const char* name) { return Vqopentable(db, name); });
}

void* column_list_at(DbHandle* db, int position) {
  return with_table_at(db, position, [db](const char* name) { return Vqcolumnlist(db, name, nullptr); });
}

bool write_whole_file(const std::string& path, const std::string& bytes, OutputStaging staging,
                      std::string* why) {
  CheckedOutput out;
  if (output_create(&out, path, staging)) {
    output_write(&out, bytes);
    if (output_close(&out)) return true;
  }
  *why = out.error;
  return false;
}
