// dictionary/rules_list.h: the database's rules, decoded from RULES (moved here from dictdoc/).
// RULES holds a run of rows per rule: condition rows (one comparison each, joined to the
// previous one by a connector) and closing rows (connector kRuleMessageRow) that name the table
// the rule checks and carry its 40-character message. Several closing rows in a row close the
// same conditions again, one entry each. The row layout and the codes are the library's public
// dblib/rules_layout.h: of a kind-1 row's number, connector and operator the low 16 bits are
// read; a kind-2 row's connector and operator are its three-letter texts.
// Guarantees:
//   1. entries are in ascending order of number; equal numbers keep reading order.
//   2. Conditions read after the last closing row make no entry.
//   3. Every offset read lies inside the row buffer, whatever the row's length.
#ifndef VESPRA_DICTIONARY_RULES_LIST_H
#define VESPRA_DICTIONARY_RULES_LIST_H

#include <cstdint>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dictionary/names.h"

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

// The fields of one condition row of a database of this kind.
RuleCondition decode_rule_condition(const uint8_t* row, int kind = kDbKindVqf);
// The text of one condition: column [IN table] operator (second column IN table | value).
std::string render_rule_condition(const RuleCondition& condition);
// The connector text of a condition row's connector code (" AND ", ...), "" for other codes.
const char* rule_connector_text(int code);
// The operator text of a code (" EXISTS ", ...), "" for codes without one.
const char* rule_operator_text(int code);

// The same words without the blanks around them ("EXISTS", "AND NOT"), "" for other codes.
std::string operator_word(int op);
std::string connector_words(int code);
// One condition as text, with its connector in front unless it is a rule's first condition.
std::string condition_text(const RuleCondition& c, bool first);

// The entries being made from RULES rows handed in reading order (each row at least
// kRulesRowBytes bytes): add_rule_row() for every row, then rule_entries() for the entries.
struct RuleRows {
  int kind = kDbKindVqf;           // the database's kind, which says how the codes are stored
  std::vector<RuleEntry> entries;  // made so far, in reading order
  bool started = false;            // a rule has begun
  bool closing = false;            // the last row closed the current rule
  int16_t number = 0;              // the current rule's number (from its first row)
  std::string condition;           // its conditions so far, rendered
  std::vector<RuleCondition> conditions;
  int group = 0;
};
void add_rule_row(RuleRows* rules, const uint8_t* row);
// The entries in ascending order of number (equal numbers in reading order); conditions after
// the last closing row make none.
std::vector<RuleEntry> rule_entries(RuleRows* rules);

// Reads RULES of db into list (entries of an earlier call are dropped). A database without
// RULES gives an empty list with present false. Throws std::bad_alloc when memory runs out.
void build_rules_list(DbHandle* db, RulesList* list);

// True for rule numbers that are printed (between the bounds, exclusive).
inline bool printable_rule(int number) {
  return number > kFirstRuleNumber && number < kLastRuleNumber;
}

#endif  // VESPRA_DICTIONARY_RULES_LIST_H
