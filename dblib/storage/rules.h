// dblib/storage/rules.h: the rules table: its creation at a multi-user open, the section 1
// counter of its opens, and the loading of one table's rules into a cursor.
// The rules table is "VQSRULES" or, when that does not exist, "RULES   ". Its rows, in bytes:
//    0 int32    NUMRULE   rule number; a rule is a run of rows with the same number
//    4 int32    AND/OR    -1 message row, else 0 and / 1 or (kind 2: "use", "and", "or ")
//    8 char[8]  COLNAME1  column tested
//   16 char[8]  TABLE1    table of the message row; empty or the tested table on conditions
//   24 int32    BOOLEAN   operator code (kind 2: a three-letter code)
//   28 char[8]  COLNAME2  column compared with (operator codes above 9)
//   36 char[8]  TABLE2    its table
//   44 char[40] RULVALUE  the message, or the comparison value (operator codes 1-9)
#ifndef VESPRA_DBLIB_STORAGE_RULES_H
#define VESPRA_DBLIB_STORAGE_RULES_H

#include <cstdint>

#include "dblib/dblib.h"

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

// One rule: its conditions in row order and its message.
struct RuleNode {
  RuleCond* conditions;
  int32_t number;
  char* message;           // 40 characters and a NUL, or null
  RuleNode* next;
};

constexpr int kRuleRowBytes = 84;
constexpr int kRuleMessageBytes = 40;

// The database's rules table ("VQSRULES", else "RULES   "), or null.
TableDef* find_rules_table(DbHandle* db);

// At a multi-user open, with the open lock held (only while locking is active): creates
// "RULES   " when the database has no rules table and writes the new dictionary to File 1,
// then counts the open in the rules table's counter of section 1. Leaves its failure in
// lib_status: 505 (creation refused; the dictionary in memory is read back from File 1),
// 502, 506 or 507.
void ensure_rules_table(DbHandle* db, uint8_t* buffer, int buffer_size);

// Adds the eight-column rules table under name through add_column() and add_table().
// 1, or 0 with status 3, 91 or the status of the dictionary operation that failed.
int create_rules_table(DbHandle* db, const char* name);

// Fills the cursor's rules list from the rules table (only while rule_checking is on).
// A failure leaves the cursor with no rules and its status (20, 302, 304, 305) in lib_status.
void load_rules(TableCursor* cursor);

// Frees a rules list, its conditions, copied values and the cursors of kind-6 values.
// Null is allowed.
void free_rules(RuleNode* rules);

// The code of a kind-2 AND/OR text ("and" 0, "or " 1, "use" -1; anything else 0) and of a kind-2
// BOOLEAN text ("fai" 2, "eq " 3 ... "lea" 18; anything else 1), compared case-blind.
int16_t rule_connector_code(const char* text3);
int16_t rule_operator_code(const char* text3);

#endif  // VESPRA_DBLIB_STORAGE_RULES_H
