// dblib/storage/rules/rules_load.cpp: loading the rules of one table into a cursor, and freeing them.
// The rules table is read in row order. Rows whose TABLE1 names another table are skipped; a
// run of rows with the same NUMRULE is one rule. A rule is kept only when a message row names
// the cursor's table and every condition tests one of that table's columns.
// Invariants:
//   1. The cursors opened here (on the rules table and on the tables that kind-6 values name) are
//      opened for the current user as Vqopentable() opens them, but never load rules themselves;
//      the rules table is read through the storage walk, with the password table's read right.
//   2. On any failure the cursor keeps no rules and every secondary cursor opened is closed.
//   3. A row is only read where it lies inside the row handed out (rows shorter than the
//      table's 84 bytes are skipped).
//   4. A database without a rules table it may open loads no rules and reports no failure.
#include "dblib/storage/rules/rules_load.h"

#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/frame.h"
#include "dblib/base/values.h"
#include "dblib/storage/access/access.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/rows/cursors.h"
#include "dblib/storage/rows/row_walk.h"
#include "dblib/storage/rules/rules.h"

namespace dblib {

namespace {

constexpr int kNameBytes = kRulesNameBytes;
constexpr RuleCodeText kConnectors[] = DBLIB_RULE_CONNECTOR_TEXTS;
constexpr RuleCodeText kOperators[] = DBLIB_RULE_OPERATOR_TEXTS;

int16_t code_of(const char* text3, const RuleCodeText* table, int count, int16_t otherwise) {
  for (int i = 0; i < count; ++i)
    if (compare_padded(text3, table[i].text, 3) == 0) return table[i].code;
  return otherwise;
}

// A name field of a rules row as a NUL-terminated text; a null value reads as empty.
void row_name(const uint8_t* row, int offset, char out[kNameBytes + 1]) {
  if (is_null_value(row + offset)) {
    out[0] = '\0';
    return;
  }
  std::memcpy(out, row + offset, kNameBytes);
  out[kNameBytes] = '\0';
  trim_fixed(out, kNameBytes);
}

void free_conditions(RuleCond* cond) {
  while (cond != nullptr) {
    RuleCond* next = cond->next;
    if (cond->value_kind == kRuleValueConstant && cond->value != nullptr) lib_free(cond->value);
    if (cond->value_kind == kRuleValueOther && cond->value2 != nullptr)
      close_table_cursor(static_cast<TableCursor*>(cond->value2));
    lib_free(cond);
    cond = next;
  }
}

// The rule being read and what is known about it.
struct Reading {
  TableCursor* cursor;   // the cursor the rules are for
  char table[kNameBytes + 1];
  RuleNode* current;     // null before the first row
  RuleCond* last_cond;
  bool ignored;
  bool belongs;
};

void free_rule(RuleNode* rule) {
  free_conditions(rule->conditions);
  if (rule->message != nullptr) lib_free(rule->message);
  lib_free(rule);
}

// Puts the current rule at the head of the cursor's list when it belongs there.
void finish_rule(Reading* r) {
  if (r->current == nullptr) return;
  if (r->belongs && !r->ignored) {
    r->current->next = r->cursor->rules;
    r->cursor->rules = r->current;
  } else {
    free_rule(r->current);
  }
  r->current = nullptr;
  r->last_cond = nullptr;
}

void start_rule(Reading* r, int32_t number) {
  RuleNode* rule = static_cast<RuleNode*>(lib_alloc(sizeof(RuleNode)));
  std::memset(rule, 0, sizeof *rule);
  rule->number = number;
  r->current = rule;
  r->last_cond = nullptr;
  r->ignored = false;
  r->belongs = false;
}

// The comparison value of a condition. 0, or the status of the failure.
int16_t build_value(Reading* r, RuleCond* cond, const uint8_t* row) {
  DbHandle* db = r->cursor->db;
  if (cond->op > kRuleLastValueOperator) {
    char column2[kNameBytes + 1], table2[kNameBytes + 1];
    row_name(row, kRulesColumn2At, column2);
    row_name(row, kRulesTable2At, table2);
    ColumnDef* other = find_column(db, column2, table2);
    if (other == nullptr) return kStatusBadColumn;
    cond->value = other;
    cond->value_kind = kRuleValueColumn;
    cond->value_type = static_cast<int16_t>(other->type < 0 ? -other->type : other->type);
    bool other_table = compare_padded(table2, r->table, kNameBytes) != 0;
    bool same_column = compare_padded(column2, cond->column->name, kNameBytes) == 0;
    if (other_table || (db->kind == kDbKindVqf && same_column)) {
      cond->value_kind = kRuleValueOther;
      int16_t refusal = kStatusOk;
      TableCursor* second = open_user_cursor(db, table2, &refusal);
      if (second == nullptr) return kStatusBadSecondary;
      cond->value2 = second;
    }
    return kStatusOk;
  }
  if (cond->op <= 0) {
    cond->value_kind = kRuleValueNone;
    return kStatusOk;
  }
  int type = cond->column->type < 0 ? -cond->column->type : cond->column->type;
  cond->value_kind = kRuleValueConstant;
  cond->value_type = static_cast<int16_t>(type);
  const char* text = reinterpret_cast<const char*>(row + kRulesValueAt);
  if (type == kTypeText || (type == kTypeNote && db->kind == kDbKindVqf)) {
    char* copy = static_cast<char*>(lib_alloc(kRulesValueBytes + 1));
    std::memcpy(copy, text, kRulesValueBytes);
    copy[kRulesValueBytes] = '\0';
    cond->value = copy;
    return kStatusOk;
  }
  // Wide enough for every stored form: 8 bytes for DOLLAR and DOUBLE, and the whole value for a
  // kind-2 NOTE, which is converted like any other type.
  uint8_t* value = static_cast<uint8_t*>(lib_alloc(kRulesValueBytes + 1));
  std::memset(value, 0, kRulesValueBytes + 1);
  cond->value = value;
  char work[kRulesValueBytes + 1];
  std::memcpy(work, text, kRulesValueBytes);
  work[kRulesValueBytes] = '\0';
  int length = kRulesValueBytes;
  if (text_to_value(db->kind, work, value, type, &length) != 0) return kStatusBadValue;
  return kStatusOk;
}

// One row of the rules table. 0, or the status that ends the loading.
int16_t take_row(Reading* r, const uint8_t* row) {
  DbHandle* db = r->cursor->db;
  char table1[kNameBytes + 1];
  row_name(row, kRulesTableAt, table1);
  if (table1[0] != '\0' && compare_padded(table1, r->table, kNameBytes) != 0) return kStatusOk;

  int32_t number = get_le32(row + kRulesNumberAt);
  if (r->current == nullptr || r->current->number != number) {
    finish_rule(r);
    start_rule(r, number);
  }
  if (r->ignored) return kStatusOk;

  int16_t and_or, op;
  if (db->kind == kDbKindVqs) {
    and_or = rule_connector_code(reinterpret_cast<const char*>(row + kRulesConnectorAt));
    op = rule_operator_code(reinterpret_cast<const char*>(row + kRulesOperatorAt));
  } else {
    and_or = static_cast<int16_t>(get_le32(row + kRulesConnectorAt));
    op = static_cast<int16_t>(get_le32(row + kRulesOperatorAt));
  }

  if (and_or == kRuleMessageRow) {
    if (r->current->message == nullptr) {
      char* message = static_cast<char*>(lib_alloc(kRulesValueBytes + 1));
      std::memcpy(message, row + kRulesValueAt, kRulesValueBytes);
      message[kRulesValueBytes] = '\0';
      r->current->message = message;
    }
    if (compare_padded(table1, r->table, kNameBytes) == 0) r->belongs = true;
    return kStatusOk;
  }

  char column1[kNameBytes + 1];
  row_name(row, kRulesColumnAt, column1);
  ColumnDef* column = column1[0] != '\0' ? find_column(db, column1, r->table) : nullptr;
  if (column == nullptr) {
    // A rule on a column this table does not have is not this table's rule.
    r->ignored = true;
    r->belongs = false;
    return kStatusOk;
  }
  RuleCond* cond = static_cast<RuleCond*>(lib_alloc(sizeof(RuleCond)));
  std::memset(cond, 0, sizeof *cond);
  cond->and_or = and_or;
  cond->column = column;
  cond->op = op;
  // Linked first, so that a failure below frees whatever the value already holds.
  if (r->last_cond == nullptr)
    r->current->conditions = cond;
  else
    r->last_cond->next = cond;
  r->last_cond = cond;
  return build_value(r, cond, row);
}

// A cursor on "VQSRULES", or on "RULES   " when that one does not open; null when neither does.
TableCursor* open_rules_cursor(DbHandle* db) {
  static constexpr const char* kNames[] = DBLIB_RULES_TABLE_NAMES;
  for (const char* name : kNames) {
    int16_t refusal = kStatusOk;
    TableCursor* rows = open_user_cursor(db, name, &refusal);
    if (rows != nullptr) return rows;
  }
  return nullptr;
}

}  // namespace

int16_t rule_connector_code(const char* text3) {
  return code_of(text3, kConnectors, sizeof kConnectors / sizeof kConnectors[0], kRuleAnd);
}

int16_t rule_operator_code(const char* text3) {
  return code_of(text3, kOperators, sizeof kOperators / sizeof kOperators[0], kRuleExists);
}

void free_rules(RuleNode* rules) {
  while (rules != nullptr) {
    RuleNode* next = rules->next;
    free_rule(rules);
    rules = next;
  }
}

void load_rules(TableCursor* cursor) {
  if (cursor == nullptr) return;
  free_rules(cursor->rules);
  cursor->rules = nullptr;
  if (lib_settings.rule_checking == 0) return;

  int16_t saved_status = lib_status;
  DbHandle* db = cursor->db;
  TableCursor* rows = open_rules_cursor(db);
  if (rows == nullptr) {
    // No rules table (or no access to it): the table simply has no rules.
    set_status(saved_status);
    return;
  }

  Reading r;
  std::memset(&r, 0, sizeof r);
  r.cursor = cursor;
  std::memcpy(r.table, cursor->table->name, kNameBytes);
  r.table[kNameBytes] = '\0';
  trim_fixed(r.table, kNameBytes);

  int16_t failure = kStatusOk;
  set_status(kStatusOk);
  if (!may_read_rows(rows)) failure = kStatusNoAccess;
  while (failure == kStatusOk) {
    set_status(kStatusOk);
    bool from_sorted = false;
    const uint8_t* row = next_live_row(rows, &from_sorted);
    if (row == nullptr) break;
    if (rows->row_bytes < kRulesRowBytes) continue;
    failure = take_row(&r, row);
  }
  if (failure == kStatusOk && lib_status != kStatusOk && lib_status != kStatusEndOfData)
    failure = lib_status;  // the rules table could not be read to its end

  if (failure == kStatusOk) {
    finish_rule(&r);
  } else {
    if (r.current != nullptr) free_rule(r.current);
    free_rules(cursor->rules);
    cursor->rules = nullptr;
  }
  close_table_cursor(rows);
  set_status(failure != kStatusOk ? failure : saved_status);
}

}  // namespace dblib
