// dblib/query/in_list.cpp: placeholder until IN lists and sub-selects land: an IN condition does
// not compile. A right side without its parentheses fails with 335, any other with 330; no
// operand is added and nothing is allocated.
#include "dblib/query/in_list.h"

#include <cctype>

namespace {
bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

int parse_in_list(WhereProgram*, int32_t, const char* text, int length) {
  int begin = 0, end = 0;
  while (end < length && text[end] != '\0') ++end;
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  if (end - begin < 2 || text[begin] != '(' || text[end - 1] != ')') return 335;
  return 330;
}

int in_list_match(const WhereProgram*, const WhereCondition*, const uint8_t*, int) { return -1; }
