// dblib/query/wildcards.h: matching a text against a pattern with "*" and "?".
// "?" matches any one character and "*" any run of characters (none included), trying every
// run, so *ER matches HERDER. Letters compare under the case rule of the settings (fold_case);
// trailing blanks and NULs of both texts do not count.
#ifndef VESPRA_DBLIB_QUERY_WILDCARDS_H
#define VESPRA_DBLIB_QUERY_WILDCARDS_H

namespace dblib {

// Matches value (value_length bytes) against pattern for operator op. Wildcards count for EQ, NE
// and CONTAINS, and CONTAINS looks for the pattern anywhere in the value (as *pattern*); with any
// other operator the two texts are compared plainly. Returns 0 when they match, else -1 or 1
// (the value orders before or after the pattern).
int match_wildcards(const char* value, int value_length, const char* pattern, int pattern_length,
                    int op);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_WILDCARDS_H
