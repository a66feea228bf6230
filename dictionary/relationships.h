// dictionary/relationships.h: what relates the tables of a dictionary to each other.
// Declared relationships: a rule condition that compares a column with another table's column;
// a view whose columns come from several tables; a form over several tables; a computed column
// whose operands name another table, or a column that one other table has (and its own table has
// not). Inferred relationships: a column with the name and type (and, for TEXT, the length) of
// another table's indexed column, which is how a reference to that table's rows usually looks;
// of several indexed columns with one name and type, the key is the one that comes first in its
// table (then by table name).
// Guarantees:
//   1. Only user tables take part (views and system tables do not); a name the dictionary does
//      not have as a table is kept as it is, so a rule on a missing table still shows.
//   2. No inferred relationship joins columns that a declared one already joins.
//   3. The work and the result grow with the columns and the references the dictionary holds:
//      columns are grouped by name and type once, one key a group; never every pair of columns.
//   4. The list is sorted (from table, from column, to table, to column, kind, via) without
//      repeats, so the same dictionary gives the same list.
#ifndef VESPRA_DICTIONARY_RELATIONSHIPS_H
#define VESPRA_DICTIONARY_RELATIONSHIPS_H

#include <string>
#include <vector>

#include "dictionary/dictionary.h"

enum class RelationshipKind { kRule, kView, kForm, kComputed, kInferred };

struct Relationship {
  RelationshipKind kind = RelationshipKind::kRule;
  std::string from_table, from_column;  // from_column "" when the tables relate as a whole
  std::string to_table, to_column;
  std::string via;                      // "rule 20", the view's or form's name, "TABLE.COLUMN"
  std::string reason;                   // why, in words
  int rule_operator = 0;                // a rule's: its condition's operator code (EXISTS ...), else 0
};

std::vector<Relationship> find_relationships(const Dictionary& dict, bool infer);

// "rule", "view", "form", "computed", "inferred".
const char* relationship_kind_name(RelationshipKind kind);

#endif  // VESPRA_DICTIONARY_RELATIONSHIPS_H
