// tools/vqdict/dictionary_json.h: the dictionary as one JSON document.
// The document (format version 1) holds, as objects with sorted keys:
//   database        kind, owner (whether there is one), format
//   settings        the stored settings, field by field
//   tables          name, rows, read_password / modify_password (whether set), columns (name,
//                   type, type_code, length, position, offset, indexed), in name order
//   system_tables   name and rows of the system tables
//   computed_columns  table, column, expression and its operands
//   views           name, passwords set, columns (name, type, length, tables), where (or null)
//   rules           number, conditions (connector, column, table, operator, operator_code, and
//                   column2 with table2 or value), text, closing (table and message per row)
//   forms           name, tables, complete;   reports   name, table
//   unreadable      the system tables the user may not read
// Guarantees:
//   1. The same dictionary always gives the same bytes: keys sorted, arrays in the record's fixed
//      order, two-blank indentation, one line feed at the end.
//   2. The text is plain ASCII: names are read as code page 437 and every character outside
//      ASCII, like every control character, is written as a \u escape.
#ifndef VESPRA_TOOLS_VQDICT_DICTIONARY_JSON_H
#define VESPRA_TOOLS_VQDICT_DICTIONARY_JSON_H

#include <nlohmann/json.hpp>
#include <string>

#include "dictionary/dictionary.h"

constexpr int kJsonFormatVersion = 1;

nlohmann::json dictionary_json(const Dictionary& dict);
// The document as text: dump(2) with ASCII escapes, and a closing line feed.
std::string json_text(const nlohmann::json& doc);
// A database text (code page 437 bytes) as a JSON string value.
nlohmann::json json_string(const std::string& bytes);

#endif  // VESPRA_TOOLS_VQDICT_DICTIONARY_JSON_H
