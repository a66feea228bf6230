// dblib/query/where_parser.h: compiling the text of a WHERE clause into a WhereProgram.
// parse_where() reads the grammar (items joined by AND and OR, equal precedence, left to right;
// NOT in front of an item or between a left side and its operator; parentheses 19 deep);
// parse_condition() compiles one comparison (BETWEEN, LIKE and IS [NOT] NULL included);
// parse_operand() compiles one side, converting values into the stored form of the column they
// are compared with, so that rows are never compared against text.
// Every routine returns 0 or the status code of the failure; nothing is re-parsed per row.
#ifndef VESPRA_DBLIB_QUERY_WHERE_PARSER_H
#define VESPRA_DBLIB_QUERY_WHERE_PARSER_H

#include <cstdint>

#include "dblib/query/where_program.h"
#include "dblib/query/where_tokens.h"

// Status codes of the WHERE layer.
enum : int16_t {
  kStatusSortBeforeWhere = 300, kStatusMissingKeyword = 301, kStatusBadColumn = 302,
  kStatusBadValue = 305, kStatusBadOperator = 307, kStatusBadLogical = 309,
  kStatusWildcardOperator = 311, kStatusNoRoom = 320, kStatusBadSyntax = 321,
  kStatusTooDeep = 322, kStatusCloseOpen = 323, kStatusUnbalanced = 324,
  kStatusNoRightSide = 325, kStatusBadLimitCount = 326, kStatusTypeMismatch = 327,
  kStatusNullOperator = 328, kStatusWildcardBothSides = 329
};

// The operators of BETWEEN and LIKE while their sides are compiled: neither takes COUNT or LIMIT
// or the null value, LIKE takes wildcards. The condition then becomes GE or EQ.
enum : int16_t { kOpBetweenWord = 15, kOpLikeWord = 16 };

// Deepest parenthesis level (the clause itself is level 0).
constexpr int kWhereMaxLevel = 19;

// The unread rest of a clause.
struct WhereSource {
  const char* pos;
  int remaining;
  WhereChars chars;
};

// Compiles the clause text after "WHERE" (length characters, or up to a NUL) into the program.
// Returns 0, or the code of the failure, which is also left in lib_status.
int parse_where(WhereProgram* program, const char* text, int length);

// Compiles one comparison whose operator token (code token_code) has just been read from src;
// left is the text of its left side. Reads the right side from src. Adds the condition's cells.
int parse_condition(WhereProgram* program, WhereSource* src, int token_code, const char* left,
                    int left_length);

// Compiles one side of condition condition_no. op is the condition's operator, negative for the
// column-to-column forms; side 0 is the left side, 1 the right. The new operand becomes the
// condition's left or right operand.
int parse_operand(WhereProgram* program, const char* text, int length, int op, int side,
                  int32_t condition_no);

// The checks that need both sides: two values, a column-to-column form without two columns,
// differing types, wildcards on both sides.
int check_operand_pair(const WhereProgram* program, int32_t condition_no, int op);

#endif  // VESPRA_DBLIB_QUERY_WHERE_PARSER_H
