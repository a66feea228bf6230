// dblib/query/wildcards.cpp: "*" and "?" matching with backtracking.
// The match walks value and pattern once; at a mismatch after a "*" it retries with that "*"
// taking one more character, so the work is bounded by value length times pattern length.
#include "dblib/query/wildcards.h"

#include "dblib/base/frame.h"
#include "dblib/query/where_program.h"

namespace dblib {

namespace {

int folded(char c) { return fold_case(static_cast<unsigned char>(c)); }

int glob(const char* v, int vn, const char* p, int pn, bool wrap) {
  // With wrap the pattern reads as "*" p "*": a leading star, then p, then a trailing star.
  int i = 0, j = 0;
  int star_j = wrap ? 0 : -1;   // pattern position after the last "*" taken
  int star_i = 0;               // value position where that "*" began to match
  while (i < vn) {
    if (j < pn && p[j] == '*') {
      while (j < pn && p[j] == '*') ++j;
      star_j = j;
      star_i = i;
    } else if (j < pn && (p[j] == '?' || folded(p[j]) == folded(v[i]))) {
      ++i;
      ++j;
    } else if (j == pn && wrap) {
      return 0;   // the trailing star takes the rest of the value
    } else if (star_j >= 0) {
      j = star_j;
      i = ++star_i;
    } else {
      return 1;
    }
  }
  while (j < pn && p[j] == '*') ++j;
  return j == pn ? 0 : 1;
}

int plain(const char* v, int vn, const char* p, int pn) {
  int n = vn < pn ? vn : pn;
  for (int k = 0; k < n; ++k) {
    int a = folded(v[k]), b = folded(p[k]);
    if (a != b) return static_cast<signed char>(a) < static_cast<signed char>(b) ? -1 : 1;
  }
  if (vn == pn) return 0;
  return vn < pn ? -1 : 1;
}

}  // namespace

int match_wildcards(const char* value, int value_length, const char* pattern, int pattern_length,
                    int op) {
  int vn = value_length > 0 ? trimmed_length(value, value_length) : 0;
  int pn = pattern_length > 0 ? trimmed_length(pattern, pattern_length) : 0;
  if (op == kOpEq || op == kOpNe) return glob(value, vn, pattern, pn, false);
  if (op == kOpContains) return glob(value, vn, pattern, pn, true);
  return plain(value, vn, pattern, pn);
}

}  // namespace dblib
