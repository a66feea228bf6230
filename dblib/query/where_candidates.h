// dblib/query/where_candidates.h: the conditions a whole clause depends on, for index choice.
// A condition is a candidate when the clause cannot be true unless the condition has one given
// result: true under an even number of NOTs, false under an odd number. The test is structural:
// walking down from the clause, AND (and OR under an odd number of NOTs) passes the requirement to
// both its sides, NOT flips it, and OR (and AND under an odd number of NOTs) stops it. So every
// candidate truly must hold for every row the clause selects; some conditions that also must
// hold may go unlisted (for example one written twice), which only costs an index.
#ifndef VESPRA_DBLIB_QUERY_WHERE_CANDIDATES_H
#define VESPRA_DBLIB_QUERY_WHERE_CANDIDATES_H

#include <cstdint>

#include "dblib/query/where_program.h"

namespace dblib {

constexpr int kMaxWhereCandidates = 20;

struct WhereCandidate {
  int32_t condition;       // one-based condition number
  int16_t op;              // the condition's operator
  int16_t negated;         // 1: under an odd number of NOTs, the clause needs the condition false
  int16_t left_is_value;   // the left operand is a value (a system variable), not a column
  int16_t right_is_value;  // the right operand is a value (0 when there is no right operand)
  const WhereOperand* left;
  const WhereOperand* right;   // null when the condition has no right operand
};

// Lists the candidates of a program in clause order, at most max_out (kMaxWhereCandidates is the
// bound the index layer uses). Conditions whose result is fixed or decided after the row passes
// (COUNT, LIMIT, an empty sub-select) are never candidates. Returns the number listed; 0 for a
// null or empty program.
int where_candidates(const WhereProgram* program, WhereCandidate* out, int max_out);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WHERE_CANDIDATES_H
