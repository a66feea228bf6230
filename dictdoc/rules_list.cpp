// dictdoc/rules_list.cpp: reading RULES into the rules list.
#include "dictdoc/rules_list.h"

#include <algorithm>

#include "dictdoc/names.h"

namespace {

// Folds the rows of RULES into one entry per closing row. build_rules_list walks the cursor once,
// gathering decoded conditions and their rendered text until a closing row turns them into an
// entry, and sorts the entries by number at the end.
constexpr int kClosingConnector = -1;

// Cuts at the first NUL before stripping blanks, so a field in the zero-filled part behind a short
// row comes out empty.
std::string field(const uint8_t* row, int offset, int length) {
  std::string s(reinterpret_cast<const char*>(row + offset), static_cast<size_t>(length));
  size_t end = s.find('\0');
  if (end != std::string::npos) s.resize(end);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool is_closing(const uint8_t* row) { return row_word(row, 4) == kClosingConnector; }

// The number is passed in because it comes from the first row of the run, not from the closing
// row. Table and message keep their full stored width, unlike the trimmed condition fields.
RuleEntry closing_entry(const uint8_t* row, int16_t number, const std::string& condition,
                        const std::vector<RuleCondition>& conditions, int group) {
  RuleEntry e;
  e.table.assign(reinterpret_cast<const char*>(row + 16), kNameChars);
  e.number = number;
  e.message.assign(reinterpret_cast<const char*>(row + 44), 40);
  e.condition = condition;
  e.conditions = conditions;
  e.group = group;
  return e;
}

}  // namespace

const char* rule_connector_text(int code) {
  switch (code) {
    case 0: return " AND ";
    case 1: return " OR ";
    case 2: return " AND NOT ";
    case 3: return " OR NOT ";
    default: return "";
  }
}

const char* rule_operator_text(int code) {
  switch (code) {
    case 1: return " EXISTS ";
    case 2: return " FAILS ";
    case 3: return " EQ ";
    case 4: return " NE ";
    case 5: return " GT ";
    case 6: return " GE ";
    case 7: return " LT ";
    case 8: return " LE ";
    case 9: return " CONTAINS ";
    case 13: return " EQA ";
    case 14: return " NEA ";
    case 15: return " GTA ";
    case 16: return " GEA ";
    case 17: return " LTA ";
    case 18: return " LEA ";
    default: return "";
  }
}

RuleCondition decode_rule_condition(const uint8_t* row) {
  RuleCondition c;
  c.connector = row_word(row, 4);
  c.column = field(row, 8, 8);
  c.table = field(row, 16, 8);
  c.op = row_word(row, 24);
  c.column2 = field(row, 28, 8);
  c.table2 = field(row, 36, 8);
  c.value = field(row, 44, 40);
  return c;
}

// Column AGE, table STAFF, operator 5 and value 65 give "AGE IN STAFF GT 65"; without a table the
// IN part is left out. A second column takes precedence over the value.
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

std::string render_rule_condition(const uint8_t* row) {
  return render_rule_condition(decode_rule_condition(row));
}

void build_rules_list(DbHandle* db, RulesList* list) {
  list->entries.clear();
  list->present = false;
  TableCursor* cursor = open_system_table(db, "RULES");
  if (cursor == nullptr) return;
  list->present = true;
  const char* raw = Vqnextrow(cursor);
  int group = 0;
  while (raw != nullptr) {
    std::vector<uint8_t> row = copy_row(cursor, raw, nullptr);
    const int16_t number = row_word(row.data(), 0);
    std::string condition;
    std::vector<RuleCondition> conditions;
    ++group;
    for (;;) {
      conditions.push_back(decode_rule_condition(row.data()));
      condition += render_rule_condition(conditions.back());
      raw = Vqnextrow(cursor);
      if (raw == nullptr) break;  // conditions without a closing row are dropped
      row = copy_row(cursor, raw, nullptr);
      if (!is_closing(row.data())) {
        // The connector stands in the row just read and is added before that row is rendered, so
        // it lands between the two: "A GT 1", then code 1, gives "A GT 1 OR " ahead of the next
        // condition.
        condition += rule_connector_text(row_word(row.data(), 4));
        continue;
      }
      list->entries.push_back(closing_entry(row.data(), number, condition, conditions, group));
      // Further closing rows reuse the same conditions, number and group. A condition row ends
      // this loop with raw still pointing at it, so the outer loop starts the next run with that
      // row and loses nothing.
      while ((raw = Vqnextrow(cursor)) != nullptr) {
        row = copy_row(cursor, raw, nullptr);
        if (!is_closing(row.data())) break;
        list->entries.push_back(closing_entry(row.data(), number, condition, conditions, group));
      }
      break;
    }
  }
  Vqclosetable(cursor);
  // Sorting brings equal numbers together, which write_rules_section needs to print a number once.
  std::stable_sort(list->entries.begin(), list->entries.end(),
                   [](const RuleEntry& a, const RuleEntry& b) { return a.number < b.number; });
}
