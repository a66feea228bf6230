// dblib/query/in_list.h: the right side of an IN condition: a list of values or a sub-select.
// The IN operand is a value operand of the left column's type (NOTE taken as TEXT) made the
// condition's right operand: its block holds the items one after the other (a TEXT item as its
// characters and a NUL, any other item in its stored width, 4 or 8 bytes; the bytes in use kept
// even by a further NUL), item_count counts them and length gives the bytes in use; the block
// grows as needed (capacity), so no item is ever dropped. A sub-select that reads no row fixes
// the condition as false: its cell becomes kCellStored with the condition's result -1.
#ifndef VESPRA_DBLIB_QUERY_IN_LIST_H
#define VESPRA_DBLIB_QUERY_IN_LIST_H

#include <cstdint>

#include "dblib/query/where_program.h"

// Compiles the right side (text, length characters; parentheses included) of IN condition
// condition_no (one-based), whose left operand is already compiled. Adds the IN operand.
// Returns 0 or the status code of the failure (320, 327, 330-337).
int parse_in_list(WhereProgram* program, int32_t condition_no, const char* text, int length);

// 1 when the row's value of the condition's left column equals an item of its IN operand (an
// EQ comparison without wildcards), else -1.
int in_list_match(const WhereProgram* program, const WhereCondition* condition,
                  const uint8_t* row, int row_bytes);

#endif  // VESPRA_DBLIB_QUERY_IN_LIST_H
