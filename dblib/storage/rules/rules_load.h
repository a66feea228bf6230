// dblib/storage/rules/rules_load.h: loading the rules of one table into a cursor, and freeing them.
#ifndef VESPRA_DBLIB_STORAGE_RULES_RULES_LOAD_H
#define VESPRA_DBLIB_STORAGE_RULES_RULES_LOAD_H

#include <cstdint>

#include "dblib/dblib.h"
#include "dblib/storage/rules/rules.h"

namespace dblib {

// Fills the cursor's rules list from the rules table (only while rule_checking is on). The rules
// table is read for the current user like any table, but its own rules are never loaded.
// A failure leaves the cursor with no rules and its status (20, 302, 304, 305) in lib_status.
void load_rules(TableCursor* cursor);

// Frees a rules list, its conditions, copied values and the cursors of kind-6 values.
// Null is allowed.
void free_rules(RuleNode* rules);

// The code of a kind-2 AND/OR text ("and" 0, "or " 1, "use" -1; anything else 0) and of a kind-2
// BOOLEAN text ("fai" 2, "eq " 3 ... "lea" 18; anything else 1), compared case-blind.
int16_t rule_connector_code(const char* text3);
int16_t rule_operator_code(const char* text3);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_RULES_RULES_LOAD_H
