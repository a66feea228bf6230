// tools/vqdict/open_db.cpp: opening databases, the dictionary's gaps as vqdict reports them, and
// writing output files.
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
    // Kept from the first attempt, so if the second kind fails too, the message still gives the
    // first reason. Only "not found" leads to a second attempt; other failures are reported at
    // once.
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
