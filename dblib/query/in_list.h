// dblib/query/in_list.h: the right side of an IN condition: a list of values or a sub-select.
// The IN operand is a value operand of the left column's type (NOTE taken as TEXT) made the
// condition's right operand. Its block holds the items one after the other, each starting at an
// even offset: a TEXT item as its characters, a terminating NUL and, when the next offset would be
// odd, one more NUL; any other item in its stored width (4 bytes, or 8 for DOLLAR and DOUBLE).
// item_count counts the items and length gives the bytes in use. The block grows as needed, so no
// literal item and no sub-select value is ever dropped. A sub-select that selects no row fixes the
// condition as false: its cell becomes kCellStored with the condition's result -1.
// A TEXT item whose first four bytes are the null pattern stands for the null value (a sub-select
// stores a null TEXT value that way), so it matches a null column as EQ with the null value does.
#ifndef VESPRA_DBLIB_QUERY_IN_LIST_H
#define VESPRA_DBLIB_QUERY_IN_LIST_H

#include <cstdint>

#include "dblib/query/where_program.h"

namespace dblib {

// Compiles the right side (text, length characters; parentheses included) of IN condition
// condition_no (one-based), whose left operand is already compiled. Adds the IN operand.
// Returns 0 or the status code of the failure (320, 327, 330-337, or the code of a failed
// sub-select clause or row read).
int parse_in_list(WhereProgram* program, int32_t condition_no, const char* text, int length);

// Runs the sub-select text (inside the parentheses, from the word SELECT on) for IN condition
// condition_no, whose IN operand is operand_no: opens the named table of the same database on a
// second cursor, selects its rows and appends one column's values to the IN operand. Returns 0
// or the status code of the failure.
int run_subselect(WhereProgram* program, int32_t condition_no, int32_t operand_no,
                  const char* text, int length);

// 1 when the row's value of the condition's left column equals an item of its IN operand (an
// EQ comparison without wildcards), else -1.
int in_list_match(const WhereProgram* program, const WhereCondition* condition,
                  const uint8_t* row, int row_bytes);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_IN_LIST_H
