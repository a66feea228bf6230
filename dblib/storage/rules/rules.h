// dblib/storage/rules/rules.h: the rules table's rows and the rules loaded from them.
// Owns: the rules table: the rules loaded from its rows (this header), its creation at a
// multi-user open (rules_table.h) and the rules of one table loaded into a cursor (rules_load.h).
// Guarantees: rules are loaded only while rule checking is on; a failed load leaves the cursor
// with no rules; a row is read only where it lies inside the row handed out.
// The rules table is "VQSRULES" or, when that does not exist, "RULES   "; the layout of its rows,
// the connector and operator codes and their kind-2 texts are in the public dblib/rules_layout.h.
#ifndef VESPRA_DBLIB_STORAGE_RULES_RULES_H
#define VESPRA_DBLIB_STORAGE_RULES_RULES_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Kinds of a condition's comparison value.
enum : int16_t {
  kRuleValueNone = 0,      // operator code 0 or less
  kRuleValueColumn = 1,    // another column of the same row: value = its ColumnDef
  kRuleValueConstant = 4,  // value = the constant in the tested column's type (TEXT, NOTE: 40 chars)
  kRuleValueOther = 6      // a column of another table: value = ColumnDef, value2 = a cursor
};

// One condition of a rule.
struct RuleCond {
  RuleCond* next;
  int16_t and_or;          // 0 and, 1 or (kind 1 may store further codes; kept as read)
  ColumnDef* column;       // the tested column
  int16_t op;              // operator code: 1 EXISTS ... 9 CONTAINS, 13 EQA ... 18 LEA
  void* value;             // by value_kind: constant bytes, or a ColumnDef
  void* value2;            // kind 6: the TableCursor opened on the other table
  int16_t value_kind;
  int16_t value_type;      // type code of the value (absolute value for columns)
};

}  // namespace dblib

// One rule: its conditions in row order and its message. (The public header names this record;
// only the library sees its fields.)
struct RuleNode {
  dblib::RuleCond* conditions;
  int32_t number;
  char* message;           // 40 characters and a NUL, or null
  RuleNode* next;
};

#endif  // VESPRA_DBLIB_STORAGE_RULES_RULES_H
