// tools/vqlint/coverage.cpp: the checks and the system tables they rest on.
#include "tools/vqlint/coverage.h"

#include <initializer_list>

namespace {

struct CheckInfo {
  const char* key;
  const char* words;
  std::initializer_list<const char*> tables;
};

const CheckInfo& info(Check check) {
  static const CheckInfo kChecks[kCheckCount] = {
      {"dangling-forms", "dangling forms", {"FORMS"}},
      {"dangling-reports", "dangling reports", {"REPORTS"}},
      {"unused-forms", "unused forms", {"FORMS"}},
      {"unused-reports", "unused reports", {"REPORTS"}},
      {"unused-views", "unused views", {"FORMS", "REPORTS", "VIEWS", "RULES"}},
      {"unused-tables", "unused tables", {"FORMS", "REPORTS", "VIEWS", "RULES", "COMPCOLS"}},
      {"rule-defects", "rule defects", {"RULES"}},
      {"computed-column-defects", "computed-column defects", {"COMPCOLS"}},
      {"view-defects", "view defects", {"VIEWS", "VIEWWHER"}},
      {"form-defects", "form defects", {"FORMS"}},
      {"report-defects", "report defects", {"REPORTS"}},
      {"unused-indexes", "unused indexes", {"RULES", "VIEWS", "VIEWWHER"}},
      {"missing-indexes", "missing indexes", {"RULES", "VIEWS", "VIEWWHER"}},
  };
  return kChecks[static_cast<int>(check)];
}

}  // namespace

const char* check_key(Check check) { return info(check).key; }

const char* check_words(Check check) { return info(check).words; }

bool check_made(const Dictionary& db, Check check) {
  for (const char* table : info(check).tables)
    if (find_gap(db, table) != nullptr) return false;
  return true;
}

std::vector<Check> checks_left_out(const Dictionary& db) {
  std::vector<Check> out;
  for (int c = 0; c < kCheckCount; ++c)
    if (!check_made(db, static_cast<Check>(c))) out.push_back(static_cast<Check>(c));
  return out;
}
