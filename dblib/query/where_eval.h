// dblib/query/where_eval.h: deciding a compiled WHERE clause for one row.
// eval_row() decides the row by the clause's plan (where_plan.h): without COUNT it decides each
// AND and OR from its left side first and tests the right side only when that can still change
// the result (conditions have no side effects, so the result is that of testing every
// condition); the plan's general step, eval_general(), tests every condition and combines the
// postfix cells over their results. compare_condition() decides one comparison by type: nulls, wildcards and
// CONTAINS, SOUNDS-LIKE, REAL and DOUBLE within the compare tolerance, DOLLAR by its groups,
// dates and times of both database kinds, TEXT and NOTE case-blind (unless case_sensitive) with
// trailing blanks not counting. count_conditions() decides COUNT after a row has passed.
// Guarantees: no value is read outside the row; a value that does not lie wholly inside the row
// reads as null; a malformed program never reads outside its stack and fails the row.
#ifndef VESPRA_DBLIB_QUERY_WHERE_EVAL_H
#define VESPRA_DBLIB_QUERY_WHERE_EVAL_H

#include <cstdint>

#include "dblib/base/row_values.h"
#include "dblib/query/where_plan.h"
#include "dblib/query/where_program.h"

namespace dblib {

// The value of an operand: a column of the row or the operand's own value.
WhereValue operand_value(const WhereOperand* operand, const uint8_t* row, int row_bytes);

// 1 when "left op right" holds for values of the given type in a database of the given kind,
// else 0. wildcard: the right value holds wildcards (TEXT, NOTE) or is a DATE/TIME pattern.
// EXISTS and FAILS look at the left value only; operators above SOUNDS-LIKE are false here.
int compare_condition(int kind, int op, int type, const WhereValue& left, const WhereValue& right,
                      int wildcard);

// The outcome of a comparison (-1, 0, 1) under an operator: 1 true, 0 false.
int outcome_holds(int op, int order);

// Tests the row against the program: 1 when it passes. A null program, or one without cells,
// passes every row. COUNT and LIMIT conditions count as true here. Makes the plan at the first
// call.
int eval_row(WhereProgram* program, const uint8_t* row, int row_bytes);
// The general evaluation, the plan's general step: every condition tested and its result stored,
// COUNT and LIMIT conditions set to true, the cells combined. 1 or -1.
int eval_general(WhereProgram* program, const uint8_t* row, int row_bytes);
// The result of the cells over the conditions' stored results: 1 true, -1 false.
int eval_cells(const WhereProgram* program);
// After eval_row() passed a row and the row counter was advanced: decides every COUNT condition
// against counter, returns the row's final result (1 or -1), and sets the COUNT conditions back
// to true.
int count_conditions(WhereProgram* program, int32_t counter);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_EVAL_H
