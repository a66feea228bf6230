// tools/vqlint/checks.h: the checks, from the facts of the application and the dictionary model
// (dictionary/dictionary.h) to findings.
// check_application: dangling names (what the commands name and the database or the files do
// not have), targets not followed and syntax errors (the analyser's error list), and unused
// objects (forms, reports, views, tables, command files and sections of procedure files that
// nothing reached from the start names; a view or table may also be reached through a form,
// report, view, rule or computed column that is).
// check_dictionary: rules, computed columns, views, forms and reports that name tables or
// columns the dictionary does not have, and the index hints: indexed columns that no rule or
// view condition uses, and columns of such conditions that would be looked up without an index
// (the columns of a view's condition, and those of a rule's condition in another table than the
// one the rule checks).
// Each check is made only when the dictionary tables it rests on were read (coverage.h).
// Guarantees:
//   1. Findings are appended in any order; the caller sorts them (findings.h).
//   2. Neither check reads the database; check_application reads only the application's
//      directory and command files.
#ifndef VESPRA_TOOLS_VQLINT_CHECKS_H
#define VESPRA_TOOLS_VQLINT_CHECKS_H

#include <vector>

#include "dictionary/dictionary.h"
#include "tools/vqlint/application_facts.h"
#include "tools/vqlint/findings.h"

void check_application(const ApplicationFacts& app, const Dictionary& db,
                       std::vector<Finding>* findings);
void check_dictionary(const Dictionary& db, std::vector<Finding>* findings);

#endif  // VESPRA_TOOLS_VQLINT_CHECKS_H
