// analysis/parser_value.h: the semantic value of every entry of the parser's stack.
// Shifting a token pushes a copy of the lexer's token text; a reduction's value starts as a copy
// of its first right-hand value, and an action may replace it. A value is a text of at most 79
// characters (an 80-byte buffer); empty means "not given". A shifted token's value also keeps the
// line its word begins on, which a reduction's default copy carries to the name it stands for
// (0 for a value an action makes).
#ifndef VESPRA_ANALYSIS_PARSER_VALUE_H
#define VESPRA_ANALYSIS_PARSER_VALUE_H

#include <cstddef>
#include <cstdint>

constexpr size_t kWordMax = 79;  // a word, and a parser value

struct ParserValue {
  char text[kWordMax + 1];
  int32_t line;
};

ParserValue empty_value();
// The text cut to kWordMax characters.
ParserValue value_of(const char* text);

#endif  // VESPRA_ANALYSIS_PARSER_VALUE_H
