// tools/vqbuild/description_parser.h: reads a database description into a DatabaseSpec.
// The parser checks the form of every line (keywords, names of 1-8 characters, numbers, types,
// blocks opened and closed) and throws BuildError naming the first line that is wrong. Whether
// the names refer to one another (a view's source table, a fault's row) is checked later, when
// the database is laid out.
#ifndef VESPRA_TOOLS_VQBUILD_DESCRIPTION_PARSER_H
#define VESPRA_TOOLS_VQBUILD_DESCRIPTION_PARSER_H

#include <string>

#include "tools/vqbuild/model.h"

// Parses the whole description. Throws BuildError.
void parse_description(const std::string& text, DatabaseSpec* db);

// Splits the values of a row line (after the row keyword) at '|' outside quotes. A value that
// starts with a double quote is a quoted text ("" inside stands for one quote); other values lose
// their surrounding blanks. Throws BuildError for an unterminated quote or text after the
// closing quote.
void split_row_values(const std::string& rest, int line, std::vector<ValueText>* out);

#endif  // VESPRA_TOOLS_VQBUILD_DESCRIPTION_PARSER_H
