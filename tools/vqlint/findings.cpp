// tools/vqlint/findings.cpp: section names and the report order of findings.
#include "tools/vqlint/findings.h"

#include <algorithm>
#include <strings.h>
#include <tuple>

namespace {

// Puts findings into report order and gives each section its key and title. The comparison covers
// every field, so identical findings end up side by side and one std::unique pass removes the
// repeats. Both lookups index one table by enum value, so its rows must follow the order of
// Section's enumerators.
struct SectionName {
  const char* key;
  const char* title;
};
const SectionName kSectionNames[kSectionCount] = {
    {"dangling", "Dangling names"},
    {"not-followed", "Targets not followed"},
    {"unused", "Unused objects"},
    {"dictionary", "Dictionary defects"},
    {"hints", "Index hints"},
    {"syntax", "Syntax errors"},
};

// Returns 0 only for identical strings, so spellings that differ in case still get a fixed order:
// "Form" sorts before "form", and both before "Gate".
int compare_ci(const std::string& a, const std::string& b) {
  int c = strcasecmp(a.c_str(), b.c_str());
  if (c != 0) return c;
  return a.compare(b);
}

}  // namespace

const char* section_key(Section section) { return kSectionNames[static_cast<int>(section)].key; }

const char* section_title(Section section) {
  return kSectionNames[static_cast<int>(section)].title;
}

void sort_findings(std::vector<Finding>* findings) {
  auto key = [](const Finding& f) {
    return std::tie(f.section, f.line, f.table, f.column, f.kind, f.name, f.text);
  };
  auto before = [&](const Finding& a, const Finding& b) {
    if (a.section != b.section) return a.section < b.section;
    if (int c = compare_ci(a.kind, b.kind); c != 0) return c < 0;
    if (int c = compare_ci(a.file, b.file); c != 0) return c < 0;
    if (a.line != b.line) return a.line < b.line;
    for (auto [x, y] : {std::pair{&a.table, &b.table}, std::pair{&a.column, &b.column},
                        std::pair{&a.name, &b.name}}) {
      if (int c = compare_ci(*x, *y); c != 0) return c < 0;
    }
    return a.text < b.text;
  };
  std::sort(findings->begin(), findings->end(), before);
  auto same = [&](const Finding& a, const Finding& b) {
    // The key leaves out file, so file is compared separately; both tests are exact, keeping
    // findings that differ only in letter case.
    return a.file == b.file && key(a) == key(b);
  };
  findings->erase(std::unique(findings->begin(), findings->end(), same), findings->end());
}
