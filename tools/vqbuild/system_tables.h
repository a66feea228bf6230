// tools/vqbuild/system_tables.h: the system tables that hold views, computed columns, rules,
// forms, reports and the password table, with their encoded contents.
// add_system_tables() runs after parsing: it checks table names, gives every view its columns
// (type and length from the column's first source table) and appends the system tables that the
// description needs, after the user tables and views, in the order COMPCOLS, VIEWS, VIEWWHER,
// RULES (or the rules_table name), FORMS, REPORTS, PASSTAB. add_system_rows() runs after the
// tables are laid out and writes their rows directly in stored form.
#ifndef VESPRA_TOOLS_VQBUILD_SYSTEM_TABLES_H
#define VESPRA_TOOLS_VQBUILD_SYSTEM_TABLES_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vqbuild/model.h"

void add_system_tables(DatabaseSpec* db);
void add_system_rows(DatabaseSpec* db);

// The COMPCOLS encodings of an expression: the expression words (count word first, then text
// pieces and operand numbers) and the operand table (count word first, then 14-byte entries).
// ".NAME" is an operand written with a dot, "'NAME'" one written between apostrophes.
// Throws BuildError(line) for an operand name of more than 8 characters or an open apostrophe.
void encode_expression(const std::string& expression, int line, std::vector<uint8_t>* words,
                       std::vector<uint8_t>* operands);

// The VIEWWHER text of a WHERE clause: N slot numbers, N lengths, then the 4-byte text slots
// (each token starting in a slot of its own, blank-padded).
std::vector<uint8_t> encode_where_tokens(const std::vector<std::string>& tokens);

#endif  // VESPRA_TOOLS_VQBUILD_SYSTEM_TABLES_H
