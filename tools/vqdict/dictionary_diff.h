// tools/vqdict/dictionary_diff.h: what changed from one copy of a dictionary to another.
// Things are matched by name (tables, columns within their table, computed columns by table and
// column, views, forms, reports), rules by number (and, for a number used by several rules, by
// their order), rule conditions and closing rows by their place in the rule.
// Each change names its thing the way a person says it:
//   table INVOICE added                  ORDERS: rows 4 -> 5
//   ORDERS.QTY: type INTEGER -> REAL     ORDERS.QTY: index added
//   rule 20 on ORDERS: condition 2 changed: "AND NOT CUSTNO EQ 0" -> "AND NOT CUSTNO EQ 1"
//   settings: date_format "MM/DD/YY" -> "DD/MM/YY"
// Guarantees:
//   1. Changes come in a fixed order: database, settings, tables (by name; each table's own
//      fields, then its columns in the new copy's order, then removed columns), computed columns,
//      views, rules, forms, reports.
//   2. Comparing a dictionary with itself gives no change.
#ifndef VESPRA_TOOLS_VQDICT_DICTIONARY_DIFF_H
#define VESPRA_TOOLS_VQDICT_DICTIONARY_DIFF_H

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"

enum class ChangeKind { kAdded, kRemoved, kChanged };

struct DictChange {
  std::string area;     // database, settings, table, column, computed, view, rule, form, report
  std::string subject;  // the thing by name: "ORDERS", "ORDERS.QTY", "20 on ORDERS" (a rule);
                        // "" for the database and its settings
  std::string field;    // what of it changed ("type", "condition 2"); "" when the thing itself
                        // was added or removed
  ChangeKind kind = ChangeKind::kChanged;
  std::string from, to; // the old and the new value as text ("" for the side that has none)
  bool phrase = false;  // the values are texts of their own (messages, expressions, conditions):
                        // the change line shows them in double quotes
};

std::vector<DictChange> diff_dictionaries(const Dictionary& before, const Dictionary& after);

// The change as one line of text (database bytes shown as UTF-8, control characters as \xNN).
std::string change_line(const DictChange& change);
// All changes as text, one line each, or "no changes\n".
std::string changes_text(const std::vector<DictChange>& changes);
// {"version": 1, "changed": bool, "changes": [{area, subject, field, change, from, to, text}]}
nlohmann::json changes_json(const std::vector<DictChange>& changes);

#endif  // VESPRA_TOOLS_VQDICT_DICTIONARY_DIFF_H
