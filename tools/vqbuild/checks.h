// tools/vqbuild/checks.h: problems in what a description defines, found after the build.
// A view's clause is compiled by the library against the built database; the names a rule or a
// computed column uses are looked up as the library looks them up (8 characters, case-blind),
// and a rule's comparison value is converted as the library converts it when it loads the rule.
// Such a problem does not stop the build (descriptions for damaged-input tests make them on
// purpose): it is a warning naming the description's line, and an error only with --strict.
#ifndef VESPRA_TOOLS_VQBUILD_CHECKS_H
#define VESPRA_TOOLS_VQBUILD_CHECKS_H

#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "tools/vqbuild/model.h"

struct BuildWarning {
  int line;
  std::string what;
};

// Table, view and column names that differ only in letter case (unless the database's
// case_sensitive setting is on), the rules' tables and columns, their comparison values, and the
// computed columns' tables and columns (an operand must be a column of some table); settings are
// the database's conversion settings.
void check_definitions(const DatabaseSpec& db, const LibSettings& settings,
                       std::vector<BuildWarning>* out);

// Opens the database just written under base (its three files complete) and compiles every view's
// WHERE clause on a cursor of the view's tables (accepted when one of them takes it). The
// library's settings, current user and status are as before afterwards; the library is started
// when it was not.
void check_views(const DatabaseSpec& db, const std::string& base, std::vector<BuildWarning>* out);

#endif  // VESPRA_TOOLS_VQBUILD_CHECKS_H
