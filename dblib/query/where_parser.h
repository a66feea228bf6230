// dblib/query/where_parser.h: the grammar of a WHERE clause.
// parse_where() reads items joined by AND and OR (equal precedence, left to right), NOT in front
// of an item or between a left side and its operator, and parentheses 19 deep; each comparison is
// compiled by parse_condition() (where_condition.h). Values are converted into the stored form of
// the column they are compared with, so that rows are never compared against text, and nothing
// is re-parsed per row.
#ifndef VESPRA_DBLIB_QUERY_WHERE_PARSER_H
#define VESPRA_DBLIB_QUERY_WHERE_PARSER_H

#include "dblib/query/where_program.h"

namespace dblib {

// Deepest parenthesis level (the clause itself is level 0).
constexpr int kWhereMaxLevel = 19;

// Compiles the clause text after "WHERE" (length characters, or up to a NUL) into the program.
// Returns 0, or the code of the failure, which is also left in lib_status. A clause of one
// comparison alone takes a short way to the same program and status.
int parse_where(WhereProgram* program, const char* text, int length);
// parse_where() by the general parser alone, whatever the clause (what the short way is checked
// against).
int parse_where_general(WhereProgram* program, const char* text, int length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_PARSER_H
