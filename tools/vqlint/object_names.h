// tools/vqlint/object_names.h: how vqlint compares the names of tables, columns, views, forms,
// reports, procedures and menus.
// The database compares names over 8 characters, letter case ignored unless its case_sensitive
// setting is on; the command language ignores letter case. A command may name an object
// through a variable (.NAME) or with wildcards, which vqlint cannot resolve.
// Guarantees:
//   1. name_key(a) == name_key(b) exactly when the database takes a and b for one name.
//   2. is_unresolved_name() is true for every name that starts with "." or holds "*", "?", "%"
//      or "&", and for the empty name.
#ifndef VESPRA_TOOLS_VQLINT_OBJECT_NAMES_H
#define VESPRA_TOOLS_VQLINT_OBJECT_NAMES_H

#include <string>
#include <string_view>

constexpr size_t kObjectNameChars = 8;

// The first 8 characters, trailing blanks removed, in capitals unless case_sensitive.
std::string name_key(std::string_view name, bool case_sensitive = false);

// A name that the command does not spell out: a variable, a wildcard pattern, a parameter.
bool is_unresolved_name(std::string_view name);

// The text in capitals (ASCII letters only).
std::string upper(std::string_view text);

#endif  // VESPRA_TOOLS_VQLINT_OBJECT_NAMES_H
