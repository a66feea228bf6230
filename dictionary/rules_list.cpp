// dictionary/rules_list.cpp: decoding RULES rows into the rules list.
#include "dictionary/rules_list.h"

#include <algorithm>

namespace {

std::string field(const uint8_t* row, int offset, int length) {
  std::string s(reinterpret_cast<const char*>(row + offset), static_cast<size_t>(length));
  size_t end = s.find('\0');
  if (end != std::string::npos) s.resize(end);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

constexpr RuleCodeText kConnectorTexts[] = DBLIB_RULE_CONNECTOR_TEXTS;
constexpr RuleCodeText kOperatorTexts[] = DBLIB_RULE_OPERATOR_TEXTS;

int fold(uint8_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The code of a kind-2 text of three letters, compared as the library compares it: ignoring
// case, a NUL ending the text and blanks padding it; `otherwise` when it is none of the texts.
template <size_t N>
int code_of(const uint8_t* stored, const RuleCodeText (&texts)[N], int otherwise) {
  uint8_t text[3] = {' ', ' ', ' '};
  for (int i = 0; i < 3 && stored[i] != '\0'; ++i) text[i] = stored[i];
  for (const RuleCodeText& t : texts) {
    int i = 0;
    while (i < 3 && fold(text[i]) == fold(static_cast<uint8_t>(t.text[i]))) ++i;
    if (i == 3) return t.code;
  }
  return otherwise;
}

int connector_of(const uint8_t* row, int kind) {
  if (kind == kDbKindVqs) return code_of(row + kRulesConnectorAt, kConnectorTexts, kRuleAnd);
  return row_word(row, kRulesConnectorAt);
}

int operator_of(const uint8_t* row, int kind) {
  if (kind == kDbKindVqs) return code_of(row + kRulesOperatorAt, kOperatorTexts, kRuleExists);
  return row_word(row, kRulesOperatorAt);
}

RuleEntry closing_entry(const uint8_t* row, int16_t number, const std::string& condition,
                        const std::vector<RuleCondition>& conditions, int group) {
  RuleEntry e;
  e.table.assign(reinterpret_cast<const char*>(row + kRulesTableAt), kRulesNameBytes);
  e.number = number;
  e.message.assign(reinterpret_cast<const char*>(row + kRulesValueAt), kRulesValueBytes);
  e.condition = condition;
  e.conditions = conditions;
  e.group = group;
  return e;
}

// The documenter's texts carry a blank on each side.
std::string inner_words(const char* text) {
  std::string s = text;
  return s.size() >= 2 ? s.substr(1, s.size() - 2) : s;
}

}  // namespace

const char* rule_connector_text(int code) {
  switch (code) {
    case kRuleAnd: return " AND ";
    case kRuleOr: return " OR ";
    case kRuleAndNot: return " AND NOT ";
    case kRuleOrNot: return " OR NOT ";
    default: return "";
  }
}

const char* rule_operator_text(int code) {
  switch (code) {
    case kRuleExists: return " EXISTS ";
    case kRuleFails: return " FAILS ";
    case kRuleEq: return " EQ ";
    case kRuleNe: return " NE ";
    case kRuleGt: return " GT ";
    case kRuleGe: return " GE ";
    case kRuleLt: return " LT ";
    case kRuleLe: return " LE ";
    case kRuleContains: return " CONTAINS ";
    case kRuleEqa: return " EQA ";
    case kRuleNea: return " NEA ";
    case kRuleGta: return " GTA ";
    case kRuleGea: return " GEA ";
    case kRuleLta: return " LTA ";
    case kRuleLea: return " LEA ";
    default: return "";
  }
}

std::string operator_word(int op) { return inner_words(rule_operator_text(op)); }

std::string connector_words(int code) { return inner_words(rule_connector_text(code)); }

RuleCondition decode_rule_condition(const uint8_t* row, int kind) {
  RuleCondition c;
  c.connector = connector_of(row, kind);
  c.column = field(row, kRulesColumnAt, kRulesNameBytes);
  c.table = field(row, kRulesTableAt, kRulesNameBytes);
  c.op = operator_of(row, kind);
  c.column2 = field(row, kRulesColumn2At, kRulesNameBytes);
  c.table2 = field(row, kRulesTable2At, kRulesNameBytes);
  c.value = field(row, kRulesValueAt, kRulesValueBytes);
  return c;
}

std::string render_rule_condition(const RuleCondition& c) {
  std::string out = c.column;
  if (!c.table.empty()) out += " IN " + c.table;
  out += rule_operator_text(c.op);
  if (!c.column2.empty())
    out += c.column2 + " IN " + c.table2;
  else
    out += c.value;
  return out;
}


std::string condition_text(const RuleCondition& c, bool first) {
  std::string text = render_rule_condition(c);
  text.resize(std::min(text.size(), text.find('\0')));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (first) return text;
  std::string connector = connector_words(c.connector);
  return connector.empty() ? text : connector + " " + text;
}

// A rule begins with any row after a closing row (the very first row too, whatever it is); its
// closing rows each make an entry with the conditions gathered before them.
void add_rule_row(RuleRows* r, const uint8_t* row) {
  const int connector = connector_of(row, r->kind);
  const bool closes = connector == kRuleMessageRow;
  if (r->started && !r->closing && closes) {
    r->closing = true;
  } else if (r->started && r->closing == closes) {
    if (!closes) {
      r->condition += rule_connector_text(connector);
      r->conditions.push_back(decode_rule_condition(row, r->kind));
      r->condition += render_rule_condition(r->conditions.back());
    }
  } else {
    r->started = true;
    r->closing = false;
    r->number = row_word(row, kRulesNumberAt);
    ++r->group;
    r->conditions.assign(1, decode_rule_condition(row, r->kind));
    r->condition = render_rule_condition(r->conditions.back());
    return;
  }
  if (closes) r->entries.push_back(closing_entry(row, r->number, r->condition, r->conditions, r->group));
}

std::vector<RuleEntry> rule_entries(RuleRows* r) {
  std::vector<RuleEntry> entries = std::move(r->entries);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const RuleEntry& a, const RuleEntry& b) { return a.number < b.number; });
  return entries;
}

void build_rules_list(DbHandle* db, RulesList* list) {
  list->entries.clear();
  list->present = false;
  TableCursor* cursor = open_system_table(db, "RULES");
  if (cursor == nullptr) return;
  list->present = true;
  RuleRows rows;
  rows.kind = db->kind;
  while (const char* raw = Vqnextrow(cursor)) add_rule_row(&rows, copy_row(cursor, raw, nullptr).data());
  Vqclosetable(cursor);
  list->entries = rule_entries(&rows);
}
