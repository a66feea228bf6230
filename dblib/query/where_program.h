// dblib/query/where_program.h: the compiled form of a WHERE clause, a cursor's WhereProgram.
// A postfix program of cells over a table of conditions, each condition over a table of operands.
// The room of a program is fixed when it is made: max(L / 10, 5) * 36 + 54 bytes for a clause of
// L characters, of which the header takes 46 and every cell 4, condition 8 and operand 12 bytes.
// The in-memory records are wider C++ structs, but grow_where() keeps this logical byte budget,
// so a clause runs out of room (status 320) exactly where its size says it does.
// Invariants:
//   1. 4 * cells + 8 * conditions + 12 * operands never exceeds room_bytes.
//   2. Condition and operand numbers are one-based; every number stored in a cell or condition
//      refers to an entry that exists.
//   3. A value operand owns its value block (from lib_alloc); free_where() frees all of them.
#ifndef VESPRA_DBLIB_QUERY_WHERE_PROGRAM_H
#define VESPRA_DBLIB_QUERY_WHERE_PROGRAM_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

// Logical record sizes of the program's room.
constexpr int kWhereHeaderBytes = 46;
constexpr int kWhereCellBytes = 4;
constexpr int kWhereConditionBytes = 8;
constexpr int kWhereOperandBytes = 12;

// Cell operations.
enum : int16_t {
  kCellNot = 1, kCellAnd = 2, kCellOr = 3,
  kCellTest = 4,      // test condition arg, then push its result
  kCellStored = 5     // push the stored result of condition arg without testing it
};

// Condition operators.
enum : int16_t {
  kOpExists = 1, kOpFails = 2, kOpEq = 3, kOpNe = 4, kOpGt = 5, kOpGe = 6, kOpLt = 7,
  kOpLe = 8, kOpContains = 9, kOpSoundsLike = 10, kOpIn = 11, kOpLimit = 12, kOpCount = 13
};

// The operators of BETWEEN and LIKE while their sides are compiled: neither takes COUNT or LIMIT
// or the null value, LIKE takes wildcards. The condition then becomes GE or EQ.
enum : int16_t { kOpBetweenWord = 15, kOpLikeWord = 16 };

// Operand kinds.
enum : int16_t { kOperandColumn = 1, kOperandValue = 2 };

// Whether a program's evaluation plan is made. Once made, every row is decided by the plan: by its
// steps, or, for a clause they cannot take (one with COUNT, or malformed, or nested deeper than the
// plan's limit), by its one general step.
enum PlanState : int16_t {
  kPlanNotMade = 0,
  kPlanMade = 1
};

struct WhereCell {
  int16_t op;
  int32_t arg;           // condition number (one-based) for kCellTest and kCellStored
};

struct WhereCondition {
  int16_t op;
  int16_t result;        // 1 true, -1 false; set during evaluation (or at compile time, kCellStored)
  int32_t left;          // operand number, one-based
  int32_t right;         // operand number, one-based, 0 = none; for COUNT the comparison operator
};

// A column of the cursor's table or a value. Value blocks hold the stored form of the left side's
// type: 4 or 8 bytes, the characters of a TEXT or NOTE value, three 16-bit fields of a DATE or
// TIME pattern, or the items of an IN list (see in_list.h).
struct WhereOperand {
  int16_t kind;          // kOperandColumn or kOperandValue
  int16_t type;          // type code, absolute value
  const ColumnDef* column;   // kOperandColumn
  uint8_t* value;        // kOperandValue: owned block, null when the value is empty
  int16_t wildcard;      // 1: TEXT value with "*" or "?", or a DATE/TIME pattern
  int16_t is_null;       // 1: the value is the null value
  int32_t item_count;    // IN list: number of items
  int32_t length;        // bytes of the value in use
  int32_t capacity;      // bytes allocated for the value block
};

}  // namespace dblib

// The compiled clause of a cursor. (The public header names this record; only the library sees
// its fields.)
struct WhereProgram {
  int32_t cell_count;
  int32_t condition_count;
  int32_t operand_count;
  DbHandle* db;
  TableCursor* cursor;
  dblib::WhereCell* cells;
  dblib::WhereCondition* conditions;
  dblib::WhereOperand* operands;
  int32_t room_bytes;      // bytes for cells, conditions and operands (size less the header)
  int32_t limit_counter;   // 0 no LIMIT, -1 LIMIT 0, else rows still to hand out
  int16_t limit_given;     // a LIMIT condition was compiled (the counter counts down to 0)
  int16_t count_last_given;     // COUNT = LAST was compiled
  int16_t count_numeric_given;  // a numeric COUNT was compiled
  // Entries allocated in memory for the three arrays (never more than the room allows).
  int32_t cell_capacity, condition_capacity, operand_capacity;
  // Evaluation plan (where_plan.h), made at the first evaluation, when the cells no longer change:
  // for every cell, the index of the first cell of the sub-clause it ends, then the plan's steps,
  // in one block (plan_first_cell; null until made). The first step to decide is
  // plan_steps[plan_start], or none when plan_start is a result (a clause without cells).
  int32_t* plan_first_cell;
  int16_t plan_state;      // a PlanState
  struct WherePlanStep* plan_steps;
  int32_t plan_start;
  // The kinds a scan's loop holds the first step, and the step its true branch leads to, as
  // (where_plan.h's held_kind(); kStepGeneral when there is no such step).
  int16_t plan_first_kind;
  int16_t plan_second_kind;
  // Rows a scan's first plan step has looked at and kept (not settled false), counted by the
  // scan's loop to choose how it takes that step (cursor_rows.cpp).
  int32_t first_tested;
  int32_t first_kept;
};

namespace dblib {

// Size in bytes of the program for a clause of clause_length characters.
int32_t where_program_bytes(int32_t clause_length);

// A new, empty program for the cursor, sized for a clause of clause_length characters.
WhereProgram* new_where(TableCursor* cursor, int32_t clause_length);

enum WhereArray { kWhereCells, kWhereConditions, kWhereOperands };

// Adds count zero-filled entries to the end of an array (or removes -count entries). Returns 1,
// or 0 when the three arrays together would pass the room; then nothing changes (status 320 for
// the caller).
int grow_where(WhereProgram* program, WhereArray array, int count);

// Appends a cell / a zeroed condition / a zeroed operand. Return the new entry's one-based number,
// or 0 when the room is used up.
int32_t add_cell(WhereProgram* program, int16_t op, int32_t arg);
int32_t add_condition(WhereProgram* program, int16_t op);
int32_t add_operand(WhereProgram* program);

// Entry n (one-based) of an array; n must exist.
inline WhereCondition* where_condition(WhereProgram* p, int32_t n) { return &p->conditions[n - 1]; }
inline const WhereCondition* where_condition(const WhereProgram* p, int32_t n) {
  return &p->conditions[n - 1];
}
inline WhereOperand* where_operand(WhereProgram* p, int32_t n) { return &p->operands[n - 1]; }
inline const WhereOperand* where_operand(const WhereProgram* p, int32_t n) {
  return &p->operands[n - 1];
}

// Gives a value operand a zeroed block of bytes bytes (at least 1), replacing any block it had.
uint8_t* set_operand_block(WhereOperand* operand, int32_t bytes);

// Frees a compiled program and every value block its operands own. Null is allowed.
void free_where(WhereProgram* program);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_PROGRAM_H
