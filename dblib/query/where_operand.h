// dblib/query/where_operand.h: compiling one side of a comparison.
// Left sides: COUNT and LIMIT, a system variable, or a column of the cursor's table. Right sides:
// the other column of a column-to-column form, the number of COUNT or LIMIT, or a value
// converted once into the stored form of the left side's type.
#ifndef VESPRA_DBLIB_QUERY_WHERE_OPERAND_H
#define VESPRA_DBLIB_QUERY_WHERE_OPERAND_H

#include <cstdint>

#include "dblib/query/where_program.h"

namespace dblib {

// Compiles one side of condition condition_no. op is the condition's operator, negative for the
// column-to-column forms; side 0 is the left side, 1 the right. The new operand becomes the
// condition's left or right operand. Returns 0 or the status code of the failure.
int parse_operand(WhereProgram* program, const char* text, int length, int op, int side,
                  int32_t condition_no);

// The checks that need both sides: two values, a column-to-column form without two columns,
// differing types, wildcards on both sides. 0 or the status code.
int check_operand_pair(const WhereProgram* program, int32_t condition_no, int op);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_OPERAND_H
