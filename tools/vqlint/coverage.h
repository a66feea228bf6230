// tools/vqlint/coverage.h: which checks the dictionary that was read allows, and which it leaves
// out.
// The user vqlint reads as may not be allowed to read the system tables (RULES, COMPCOLS, VIEWS,
// VIEWWHER, FORMS, REPORTS); the dictionary model then holds no rows of them and names them
// among its gaps. Each check rests on some of these tables; a check is made on all it rests on
// or not at all, so no finding and no silence comes from a table that was not read:
//   dangling forms, unused forms, form defects          FORMS
//   dangling reports, unused reports, report defects    REPORTS
//   unused views                                        FORMS, REPORTS, VIEWS, RULES
//   unused tables                                       FORMS, REPORTS, VIEWS, RULES, COMPCOLS
//   rule defects                                        RULES
//   computed-column defects                             COMPCOLS
//   view defects                                        VIEWS, VIEWWHER
//   unused indexes, missing indexes                     RULES, VIEWS, VIEWWHER
// Guarantees:
//   1. The check keys and their order never change; the report lists the checks left out in
//      this order.
//   2. A database without one of these tables (its directory does not hold it) leaves nothing
//      out: there is nothing to read.
#ifndef VESPRA_TOOLS_VQLINT_COVERAGE_H
#define VESPRA_TOOLS_VQLINT_COVERAGE_H

#include <vector>

#include "dictionary/dictionary.h"

enum class Check : int {
  kDanglingForms = 0,
  kDanglingReports,
  kUnusedForms,
  kUnusedReports,
  kUnusedViews,
  kUnusedTables,
  kRuleDefects,
  kComputedDefects,
  kViewDefects,
  kFormDefects,
  kReportDefects,
  kUnusedIndexes,
  kMissingIndexes,
};
constexpr int kCheckCount = 13;

// "dangling-forms", ..., as the JSON report names it; and its words for the text report
// ("dangling forms").
const char* check_key(Check check);
const char* check_words(Check check);

// Every system table that the check rests on was read.
bool check_made(const Dictionary& db, Check check);

// The checks left out, in their order.
std::vector<Check> checks_left_out(const Dictionary& db);

#endif  // VESPRA_TOOLS_VQLINT_COVERAGE_H
