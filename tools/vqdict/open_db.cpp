// tools/vqdict/open_db.cpp: opening databases, the dictionary's gaps as vqdict reports them, and
// writing output files.
#include "tools/vqdict/open_db.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/platform.h"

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

std::vector<std::string> unreadable_tables(const Dictionary& dict) {
  std::vector<std::string> names;
  for (const Gap& g : dict.gaps)
    if (g.refused) names.push_back(g.table);
  std::sort(names.begin(), names.end());
  return names;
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
  return texts;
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

bool write_whole_file(const std::string& path, const std::string& bytes, std::string* why) {
  int handle = plat_create(path.c_str());
  if (handle < 0) {
    *why = "cannot create " + path + " (DOS error " + std::to_string(plat_last_error()) + ")";
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const int32_t chunk = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, 1 << 20));
    if (plat_write(handle, bytes.data() + done, chunk) != chunk) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(chunk);
  }
  if (plat_close(handle) != 0) ok = false;
  if (!ok) *why = "cannot write " + path + " (DOS error " + std::to_string(plat_last_error()) + ")";
  return ok;
}
