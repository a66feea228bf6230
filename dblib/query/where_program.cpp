// dblib/query/where_program.cpp: making, growing and freeing a WhereProgram.
// The room is counted in the program's logical record sizes (cells 4, conditions 8, operands 12
// bytes behind a 46-byte header); the arrays themselves grow in memory on demand, never past
// the number of entries the room could hold.
#include "dblib/query/where_program.h"

#include <algorithm>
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

// The smallest room, 234 - 46 = 188 bytes, holds 15 operands of 12 bytes, so eight entries of one
// kind fit the budget of even the shortest clause.
constexpr int32_t kFirstCapacity = 8;

int32_t used_bytes(const WhereProgram* p) {
  return p->cell_count * kWhereCellBytes + p->condition_count * kWhereConditionBytes +
         p->operand_count * kWhereOperandBytes;
}

// Makes room in memory for at least `needed` entries of an array of entry_size bytes.
template <typename T>
void reserve_entries(T** array, int32_t* capacity, int32_t needed) {
  if (needed <= *capacity) return;
  // Doubling keeps a run of single appends from reallocating each time. Growth may move the array,
  // so a pointer to a cell, condition or operand taken before an add must be fetched again by its
  // number.
  int32_t grown = std::max(needed, *capacity * 2);
  *array = static_cast<T*>(lib_realloc(*array, sizeof(T) * static_cast<size_t>(grown)));
  std::memset(*array + *capacity, 0, sizeof(T) * static_cast<size_t>(grown - *capacity));
  *capacity = grown;
}

}  // namespace

// Clearing the whole record leaves the plan unmade, the LIMIT and COUNT flags off and all counts
// at zero. The room is set once here, and grow_where() measures every later add against it.
WhereProgram* new_where(TableCursor* cursor, int32_t clause_length) {
  auto* p = static_cast<WhereProgram*>(lib_alloc(sizeof(WhereProgram)));
  std::memset(p, 0, sizeof *p);
  p->cursor = cursor;
  p->db = cursor != nullptr ? cursor->db : nullptr;
  p->room_bytes = where_program_bytes(clause_length) - kWhereHeaderBytes;
  p->cells = static_cast<WhereCell*>(lib_alloc(sizeof(WhereCell) * kFirstCapacity));
  p->conditions =
      static_cast<WhereCondition*>(lib_alloc(sizeof(WhereCondition) * kFirstCapacity));
  p->operands = static_cast<WhereOperand*>(lib_alloc(sizeof(WhereOperand) * kFirstCapacity));
  std::memset(p->cells, 0, sizeof(WhereCell) * kFirstCapacity);
  std::memset(p->conditions, 0, sizeof(WhereCondition) * kFirstCapacity);
  std::memset(p->operands, 0, sizeof(WhereOperand) * kFirstCapacity);
  p->cell_capacity = p->condition_capacity = p->operand_capacity = kFirstCapacity;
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
    // Asking to remove more than there is empties the array: -5 on three entries removes three.
    int32_t removed = std::min<int32_t>(-count, *n);
    *n -= removed;
    if (array == kWhereOperands) {
      // The count is already lowered, so the removed operands lie just behind it. Their blocks
      // must be freed here because free_where() walks only up to operand_count, and clearing the
      // entry drops the stale pointer.
      for (int32_t i = *n; i < *n + removed; ++i) {
        if (p->operands[i].value != nullptr) lib_free(p->operands[i].value);
        std::memset(&p->operands[i], 0, sizeof(WhereOperand));
      }
    }
    return 1;
  }
  // The sum is taken in 64 bits so that a large count cannot overflow it. With a room of 188, 40
  // cells and 2 conditions use 176 bytes; one operand then fills it exactly and is accepted, and
  // the next add of any kind returns 0 with nothing changed.
  if (static_cast<int64_t>(used_bytes(p)) + static_cast<int64_t>(count) * entry_bytes >
      p->room_bytes)
    return 0;
  int32_t needed = *n + count;
  switch (array) {
    case kWhereCells:
      reserve_entries(&p->cells, &p->cell_capacity, needed);
      // Clearing again is needed even when no memory is added, since a removal leaves old cells
      // and conditions in place behind the count.
      std::memset(p->cells + *n, 0, sizeof(WhereCell) * count);
      break;
    case kWhereConditions:
      reserve_entries(&p->conditions, &p->condition_capacity, needed);
      std::memset(p->conditions + *n, 0, sizeof(WhereCondition) * count);
      break;
    case kWhereOperands:
      reserve_entries(&p->operands, &p->operand_capacity, needed);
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
  lib_free(p->cells);
  // The plan's steps lie inside this block, so plan_steps is not freed separately.
  if (p->plan_first_cell != nullptr) lib_free(p->plan_first_cell);
  lib_free(p->conditions);
  lib_free(p->operands);
  lib_free(p);
}

}  // namespace dblib
