// dblib/storage/rules.h: the rules table: its creation at a multi-user open and the loading of a
// table's rules into a cursor.
#ifndef VESPRA_DBLIB_STORAGE_RULES_H
#define VESPRA_DBLIB_STORAGE_RULES_H

#include <cstdint>

#include "dblib/dblib.h"

// At a multi-user open, with the open lock held: makes sure the rules table exists and counts the
// open in its counter. Leaves its failure in lib_status.
void ensure_rules_table(DbHandle* db, uint8_t* buffer, int buffer_size);
// Fills the cursor's rules list (only while rule_checking is on).
void load_rules(TableCursor* cursor);
// Frees a rules list, its conditions, copied values and secondary cursors. Null is allowed.
void free_rules(struct RuleNode* rules);

#endif  // VESPRA_DBLIB_STORAGE_RULES_H
