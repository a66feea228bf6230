// dictdoc/rules_list.h: the database's rules as the documenter reads them from RULES.
// RULES holds a run of rows per rule: condition rows (one comparison each, joined to the
// previous one by a connector) and closing rows (connector word -1) that name the table the
// rule checks and carry its 40-character message. Several closing rows in a row close the same
// conditions again, one entry each.
// RULES row (16-bit words little-endian, names blank-padded):
//   0-1 rule number (first row of a rule)   4-5 connector: 0 AND, 1 OR, 2 AND NOT, 3 OR NOT;
//   -1 on a closing row                      8-15 column   16-23 its table (closing row: the
//   table checked)   24-25 operator code    28-35 second column   36-43 its table
//   44-83 comparison value (closing row: the message)
// Guarantees:
//   1. entries are in ascending order of number; equal numbers keep reading order.
//   2. Conditions read after the last closing row make no entry.
//   3. Every offset read lies inside the row buffer, whatever the row's length.
#ifndef VESPRA_DICTDOC_RULES_LIST_H
#define VESPRA_DICTDOC_RULES_LIST_H

#include <cstdint>
#include <string>
#include <vector>

#include "dblib/dblib.h"

// Rule numbers that are printed lie strictly between these.
constexpr int kFirstRuleNumber = 0;
constexpr int kLastRuleNumber = 9999;

// One condition row, its fields with trailing blanks removed.
struct RuleCondition {
  int connector = 0;       // joins it to the previous condition; not read on a rule's first row
  std::string column;
  std::string table;       // the column's table, "" when none
  int op = 0;              // operator code
  std::string column2;     // the second column, "" for a comparison with a value
  std::string table2;
  std::string value;       // the comparison value (40 characters as stored, trimmed)
};

struct RuleEntry {
  std::string table;       // 8 characters, blank-padded: the table the rule checks
  int16_t number = 0;
  std::string message;     // 40 characters as stored
  std::string condition;   // the conditions rendered as one line of text
  std::vector<RuleCondition> conditions;  // the same conditions, field by field
  int group = 0;           // entries closing the same run of conditions share this ordinal
};

struct RulesList {
  bool present = false;    // RULES could be read
  std::vector<RuleEntry> entries;
};

// The fields of one condition row.
RuleCondition decode_rule_condition(const uint8_t* row);
// The text of one condition: column [IN table] operator (second column IN table | value).
std::string render_rule_condition(const RuleCondition& condition);
std::string render_rule_condition(const uint8_t* row);
// The connector text of a condition row's connector code (" AND ", ...), "" for other codes.
const char* rule_connector_text(int code);
// The operator text of a code (" EXISTS ", ...), "" for codes without one.
const char* rule_operator_text(int code);

// Reads RULES of db into list (entries of an earlier call are dropped). A database without
// RULES gives an empty list with present false. Throws std::bad_alloc when memory runs out.
void build_rules_list(DbHandle* db, RulesList* list);

// True for rule numbers that are printed (between the bounds, exclusive).
inline bool printable_rule(int number) {
  return number > kFirstRuleNumber && number < kLastRuleNumber;
}

#endif  // VESPRA_DICTDOC_RULES_LIST_H
