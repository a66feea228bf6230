// dblib/query/where_condition.h: compiling one comparison of a WHERE clause.
// The operator token becomes the condition's operator; BETWEEN becomes two conditions joined by
// AND, LIKE an EQ that takes wildcards, IS [NOT] NULL a null test.
#ifndef VESPRA_DBLIB_QUERY_WHERE_CONDITION_H
#define VESPRA_DBLIB_QUERY_WHERE_CONDITION_H

#include "dblib/query/where_program.h"
#include "dblib/query/where_tokens.h"

namespace dblib {

// Compiles one comparison whose operator token (code token_code) has just been read from src;
// left is the text of its left side. Reads the right side from src. Adds the condition's cells.
// Returns 0 or the status code of the failure.
int parse_condition(WhereProgram* program, WhereSource* src, int token_code, const char* left,
                    int left_length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_CONDITION_H
