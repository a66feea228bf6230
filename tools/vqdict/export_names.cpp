// tools/vqdict/export_names.cpp: the names the export's tables go under. SQLite compares table
// names without regard to ASCII letter case, and so does a case-blind file system: two tables
// whose names differ only in case (abc and ABC) need names that differ otherwise.
#include <set>

#include "tools/vqdict/export_sink.h"

namespace {

std::string folded(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

std::vector<std::string> export_names(const std::vector<std::string>& bases) {
  std::set<std::string> own;  // every table's own name, folded: a suffixed name takes none of them
  for (const std::string& b : bases) own.insert(folded(b));
  std::set<std::string> taken;
  std::vector<std::string> names;
  for (const std::string& base : bases) {
    std::string name = base;
    if (!taken.insert(folded(name)).second) {
      for (int n = 2;; ++n) {
        name = base + "~" + std::to_string(n);
        const std::string key = folded(name);
        if (own.count(key) == 0 && taken.insert(key).second) break;
      }
    }
    names.push_back(name);
  }
  return names;
}
