// dblib/query/where_condition.cpp: compiling one comparison of a WHERE clause.
// The operator token becomes the condition's operator: EXISTS .. IN keep their order (1 .. 11),
// LIKE is EQ, IS [NOT] NULL becomes FAILS or EXISTS, and X BETWEEN a AND b becomes the two
// conditions X GE a and X LE b joined by an AND cell. LIKE and BETWEEN get their final operator
// only once their sides are compiled: LIKE takes wildcards, and neither takes the null value,
// COUNT or LIMIT. The column-to-column forms EQA .. LEA are EQ .. LE with a column on both sides.
// Every condition gets its test cell before its operands are compiled.
#include "dblib/query/where_condition.h"

#include "dblib/query/in_list.h"
#include "dblib/query/where_operand.h"

namespace dblib {

namespace {

// The condition operator of an operator token; negative for the column-to-column forms.
int operator_of(int token_code) {
  if (token_code >= kTokExists && token_code <= kTokIn) return token_code - 5;
  if (token_code <= -kTokEq && token_code >= -kTokLe) return -(-token_code - 5);
  switch (token_code) {
    case kTokBetween: return kOpBetweenWord;
    case kTokLike: return kOpLikeWord;
    case kTokIs: return kOpFails;
    default: return 0;
  }
}

// The right side: the next token, or for a token that is "(" or ends in "(" the text up to the
// matching ")" (quoted texts inside do not count). Length 0 when the text has ended.
WhereToken right_side(WhereSource* src) {
  WhereToken t = next_where_token(&src->pos, &src->remaining, src->chars);
  if (t.length == 0 || t.start[t.length - 1] != '(') return t;
  int depth = 1;
  const char* p = src->pos;
  int n = src->remaining;
  while (n > 0 && *p != '\0' && depth > 0) {
    if (*p == src->chars.quote) {
      ++p;
      --n;
      while (n > 0 && *p != '\0' && *p != src->chars.quote) {
        ++p;
        --n;
      }
      if (n > 0 && *p != '\0') {
        ++p;
        --n;
      }
      continue;
    }
    if (*p == '(') ++depth;
    if (*p == ')') --depth;
    ++p;
    --n;
  }
  t.length = static_cast<int>(p - t.start);
  src->pos = p;
  src->remaining = n;
  return t;
}

// Adds the test cell and the condition; 0 when the room is used up.
int32_t new_condition(WhereProgram* program, int op) {
  if (!grow_where(program, kWhereCells, 1)) return 0;
  int32_t n = add_condition(program, static_cast<int16_t>(op < 0 ? -op : op));
  if (n == 0) {
    grow_where(program, kWhereCells, -1);
    return 0;
  }
  program->cells[program->cell_count - 1] = WhereCell{kCellTest, n};
  return n;
}

// Compiles "left op right" where the right side is read from src; the condition's operator is
// then final_op (BETWEEN and LIKE are compiled under their own operator).
int compile_comparison(WhereProgram* program, WhereSource* src, int op, int final_op,
                       const char* left, int left_length) {
  int32_t n = new_condition(program, op);
  if (n == 0) return kStatusNoRoom;
  if (int s = parse_operand(program, left, left_length, op, 0, n))
    return (s == kStatusBadColumn && op == kOpIn) ? kStatusInNotColumn : s;  // 5 IN (1 2)
  WhereToken right = right_side(src);
  if (right.length == 0) return kStatusNoRightSide;
  int actual = where_condition(program, n)->op;
  if (actual == kOpIn) return parse_in_list(program, n, right.start, right.length);
  if (int s = parse_operand(program, right.start, right.length, op, 1, n)) return s;
  if (actual == kOpCount || actual == kOpLimit) return 0;
  if (int s = check_operand_pair(program, n, op)) return s;
  where_condition(program, n)->op = static_cast<int16_t>(final_op < 0 ? -final_op : final_op);
  return 0;
}

}  // namespace

int parse_condition(WhereProgram* program, WhereSource* src, int token_code, const char* left,
                    int left_length) {
  int op = operator_of(token_code);
  if (op == 0) return kStatusBadOperator;

  if (token_code == kTokIs) {
    int32_t n = new_condition(program, kOpFails);
    if (n == 0) return kStatusNoRoom;
    if (int s = parse_operand(program, left, left_length, kOpFails, 0, n)) return s;
    WhereToken t = next_where_token(&src->pos, &src->remaining, src->chars);
    bool negated = false;
    if (classify_token(t.start, t.length) == kTokNot) {
      negated = true;
      t = next_where_token(&src->pos, &src->remaining, src->chars);
    }
    if (!token_is_prefix(t.start, t.length, "NULL", 1)) return kStatusBadSyntax;
    where_condition(program, n)->op = negated ? kOpExists : kOpFails;
    return 0;
  }

  if (op == kOpExists || op == kOpFails) {
    int32_t n = new_condition(program, op);
    if (n == 0) return kStatusNoRoom;
    return parse_operand(program, left, left_length, op, 0, n);
  }

  int final_op = op == kOpBetweenWord ? kOpGe : op == kOpLikeWord ? kOpEq : op;
  if (int s = compile_comparison(program, src, op, final_op, left, left_length)) return s;
  if (token_code != kTokBetween) return 0;

  WhereToken t = next_where_token(&src->pos, &src->remaining, src->chars);
  if (classify_token(t.start, t.length) != kTokAnd || t.length == 0) return kStatusBadSyntax;
  if (int s = compile_comparison(program, src, kOpLe, kOpLe, left, left_length)) return s;
  return add_cell(program, kCellAnd, 0) != 0 ? 0 : kStatusNoRoom;
}

}  // namespace dblib
