// dblib/query/where_program.cpp: making, growing and freeing a WhereProgram.
// The room is counted in the program's logical record sizes (cells 4, conditions 8, operands 12
// bytes behind a 46-byte header); the arrays themselves grow in memory on demand, never past
// the number of entries the room could hold; the first kWhereInlineEntries of each, and a small
// plan, lie in the program's own block.
#include "dblib/query/where_program.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "dblib/base/frame.h"

namespace dblib {

// The division drops the remainder, so clauses of 0 to 59 characters all get 5 * 36 + 54 = 234
// bytes, and one of 125 characters gets 12 * 36 + 54 = 486.
int32_t where_program_bytes(int32_t clause_length) {
  int32_t tenths = clause_length / 10;
  return std::max(tenths, int32_t{5}) * 36 + 54;
}

namespace {


int32_t used_bytes(const WhereProgram* p) {
  return p->cell_count * kWhereCellBytes + p->condition_count * kWhereConditionBytes +
         p->operand_count * kWhereOperandBytes;
}

// Makes room in memory for at least `needed` entries of an array; an array still in the
// program's own block (at inline) moves to a block of its own.
template <typename T>
void reserve_entries(T** array, int32_t* capacity, int32_t needed, T* inline_entries) {
  if (needed <= *capacity) return;
  int32_t grown = std::max(needed, *capacity * 2);
  size_t bytes = sizeof(T) * static_cast<size_t>(grown);
  if (*array == inline_entries) {
    T* moved = static_cast<T*>(lib_alloc(bytes));
    std::memcpy(static_cast<void*>(moved), inline_entries, sizeof(T) * static_cast<size_t>(*capacity));
    *array = moved;
  } else {
    *array = static_cast<T*>(lib_realloc(*array, bytes));
  }
  std::memset(static_cast<void*>(*array + *capacity), 0, sizeof(T) * static_cast<size_t>(grown - *capacity));
  *capacity = grown;
}

}  // namespace

WhereProgram* new_where(TableCursor* cursor, int32_t clause_length) {
  auto* p = static_cast<WhereProgram*>(lib_alloc(sizeof(WhereProgram)));
  // Everything but the plan's room, which make_plan() fills before it is read.
  std::memset(static_cast<void*>(p), 0, offsetof(WhereProgram, plan_room));
  p->cursor = cursor;
  p->db = cursor != nullptr ? cursor->db : nullptr;
  p->room_bytes = where_program_bytes(clause_length) - kWhereHeaderBytes;
  p->cells = p->inline_cells;
  p->conditions = p->inline_conditions;
  p->operands = p->inline_operands;
  p->cell_capacity = p->condition_capacity = p->operand_capacity = kWhereInlineEntries;
  return p;
}

int grow_where(WhereProgram* p, WhereArray array, int count) {
  int32_t* n = nullptr;
  int entry_bytes = 0;
  switch (array) {
    case kWhereCells: n = &p->cell_count; entry_bytes = kWhereCellBytes; break;
    case kWhereConditions: n = &p->condition_count; entry_bytes = kWhereConditionBytes; break;
    case kWhereOperands: n = &p->operand_count; entry_bytes = kWhereOperandBytes; break;
  }
  if (count < 0) {
    int32_t removed = std::min<int32_t>(-count, *n);
    *n -= removed;
    if (array == kWhereOperands) {
      for (int32_t i = *n; i < *n + removed; ++i) {
        if (p->operands[i].value != nullptr) lib_free(p->operands[i].value);
        std::memset(&p->operands[i], 0, sizeof(WhereOperand));
      }
    }
    return 1;
  }
  if (static_cast<int64_t>(used_bytes(p)) + static_cast<int64_t>(count) * entry_bytes >
      p->room_bytes)
    return 0;
  int32_t needed = *n + count;
  switch (array) {
    case kWhereCells:
      reserve_entries(&p->cells, &p->cell_capacity, needed, p->inline_cells);
      std::memset(p->cells + *n, 0, sizeof(WhereCell) * count);
      break;
    case kWhereConditions:
      reserve_entries(&p->conditions, &p->condition_capacity, needed, p->inline_conditions);
      std::memset(p->conditions + *n, 0, sizeof(WhereCondition) * count);
      break;
    case kWhereOperands:
      reserve_entries(&p->operands, &p->operand_capacity, needed, p->inline_operands);
      std::memset(p->operands + *n, 0, sizeof(WhereOperand) * count);
      break;
  }
  *n = needed;
  return 1;
}

int32_t add_cell(WhereProgram* p, int16_t op, int32_t arg) {
  if (!grow_where(p, kWhereCells, 1)) return 0;
  p->cells[p->cell_count - 1] = WhereCell{op, arg};
  return p->cell_count;
}

int32_t add_condition(WhereProgram* p, int16_t op) {
  if (!grow_where(p, kWhereConditions, 1)) return 0;
  p->conditions[p->condition_count - 1].op = op;
  return p->condition_count;
}

int32_t add_operand(WhereProgram* p) {
  if (!grow_where(p, kWhereOperands, 1)) return 0;
  return p->operand_count;
}

// The old block is freed before the new one is allocated, so its bytes cannot serve as the source
// of the new value. With bytes 0 the operand gets a one-byte block, capacity 1 and length 0.
uint8_t* set_operand_block(WhereOperand* operand, int32_t bytes) {
  if (operand->value != nullptr) lib_free(operand->value);
  int32_t size = std::max(bytes, int32_t{1});
  operand->value = static_cast<uint8_t*>(lib_alloc(static_cast<size_t>(size)));
  std::memset(operand->value, 0, static_cast<size_t>(size));
  operand->capacity = size;
  operand->length = bytes;
  return operand->value;
}

void free_where(WhereProgram* p) {
  if (p == nullptr) return;
  for (int32_t i = 0; i < p->operand_count; ++i) {
    if (p->operands[i].value != nullptr) lib_free(p->operands[i].value);
  }
  if (p->cells != p->inline_cells) lib_free(p->cells);
  free_plan_block(p);
  if (p->conditions != p->inline_conditions) lib_free(p->conditions);
  if (p->operands != p->inline_operands) lib_free(p->operands);
  lib_free(p);
}

void free_plan_block(WhereProgram* p) {
  if (p->plan_first_cell != nullptr && p->plan_first_cell != reinterpret_cast<int32_t*>(p->plan_room))
    lib_free(p->plan_first_cell);
  p->plan_first_cell = nullptr;
}

}  // namespace dblib
