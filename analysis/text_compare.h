// analysis/text_compare.h: comparing texts of the command language without regard to case.
// Command words, keywords, file names and procedure names are compared with ASCII letters taken as
// capitals; no other byte changes.
// Guarantees:
//   1. compare_ci(a, b) has the sign of upper_text(a).compare(upper_text(b)): the capitals compared
//      as unsigned characters, a text that is a prefix of the other first.
//   2. equal_ci(a, b) is compare_ci(a, b) == 0; starts_with_ci(t, p) is equal_ci on p's length.
#ifndef VESPRA_ANALYSIS_TEXT_COMPARE_H
#define VESPRA_ANALYSIS_TEXT_COMPARE_H

#include <string>
#include <string_view>

char upper(char c);
std::string upper_text(std::string_view text);
bool equal_ci(std::string_view a, std::string_view b);
bool starts_with_ci(std::string_view text, std::string_view prefix);
int compare_ci(std::string_view a, std::string_view b);

#endif  // VESPRA_ANALYSIS_TEXT_COMPARE_H
