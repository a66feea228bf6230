// dictdoc/rules_list.cpp: reading RULES into the rules list.
#include "dictdoc/rules_list.h"

#include <algorithm>

#include "dictdoc/names.h"

namespace {

constexpr int kClosingConnector = -1;

std::string field(const uint8_t* row, int offset, int length) {
  std::string s(reinterpret_cast<const char*>(row + offset), static_cast<size_t>(length));
  size_t end = s.find('\0');
  if (end != std::string::npos) s.resize(end);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool is_closing(const uint8_t* row) { return row_word(row, 4) == kClosingConnector; }

RuleEntry closing_entry(const uint8_t* row, int16_t number, const std::string& condition) {
  RuleEntry e;
  e.table.assign(reinterpret_cast<const char*>(row + 16), kNameChars);
  e.number = number;
  e.message.assign(reinterpret_cast<const char*>(row + 44), 40);
  e.condition = condition;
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

std::string render_rule_condition(const uint8_t* row) {
  std::string out = field(row, 8, 8);
  std::string table = field(row, 16, 8);
  if (!table.empty()) out += " IN " + table;
  out += rule_operator_text(row_word(row, 24));
  std::string second = field(row, 28, 8);
  if (!second.empty())
    out += second + " IN " + field(row, 36, 8);
  else
    out += field(row, 44, 40);
  return out;
}

void build_rules_list(DbHandle* db, RulesList* list) {
  list->entries.clear();
  list->present = false;
  TableCursor* cursor = open_system_table(db, "RULES");
  if (cursor == nullptr) return;
  list->present = true;
  const char* raw = Vqnextrow(cursor);
  while (raw != nullptr) {
    std::vector<uint8_t> row = copy_row(cursor, raw, nullptr);
    const int16_t number = row_word(row.data(), 0);
    std::string condition;
    for (;;) {
      condition += render_rule_condition(row.data());
      raw = Vqnextrow(cursor);
      if (raw == nullptr) break;  // conditions without a closing row are dropped
      row = copy_row(cursor, raw, nullptr);
      if (!is_closing(row.data())) {
        condition += rule_connector_text(row_word(row.data(), 4));
        continue;
      }
      list->entries.push_back(closing_entry(row.data(), number, condition));
      while ((raw = Vqnextrow(cursor)) != nullptr) {
        row = copy_row(cursor, raw, nullptr);
        if (!is_closing(row.data())) break;
        list->entries.push_back(closing_entry(row.data(), number, condition));
      }
      break;
    }
  }
  Vqclosetable(cursor);
  std::stable_sort(list->entries.begin(), list->entries.end(),
                   [](const RuleEntry& a, const RuleEntry& b) { return a.number < b.number; });
}
