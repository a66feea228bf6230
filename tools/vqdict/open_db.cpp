// tools/vqdict/open_db.cpp: opening databases, reaching a table by its directory position, and
// writing output files.
#include "tools/vqdict/open_db.h"

#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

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
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) text = "library failure";
  return text + " (status " + std::to_string(code) + ")";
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
