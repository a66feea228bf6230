// dblib/storage/rules.cpp: placeholder until the rules table lands: no rules are created or loaded.
#include "dblib/storage/rules.h"

#include "dblib/query/frame.h"

void ensure_rules_table(DbHandle*, uint8_t*, int) {}
void load_rules(TableCursor* cursor) { cursor->rules = nullptr; }
void free_rules(struct RuleNode*) {}
void drop_rule_caches() {}
