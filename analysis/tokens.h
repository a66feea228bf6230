// analysis/tokens.h: the token numbers of the command language, and the node kinds built on them.
// The numbers are declared once, in the grammar (analysis/grammar.y); Bison writes them into the
// parser's header as TK_RUN, TK_INPUT, ... (analysis/grammar.h, generated). The lexer's keyword
// tables, the parser's actions, the call tree's node kinds and the cross-reference all use those
// names. A call tree node's kind is the token of its command, except for the kinds below.
// The single characters ; ( ) = + - / > < are tokens of their own code; TK_EOFMARK (4) is the end
// of a command file and TK_YYEOF (0) the end of the input.
#ifndef VESPRA_ANALYSIS_TOKENS_H
#define VESPRA_ANALYSIS_TOKENS_H

#include <cstdint>

#include "analysis/grammar.h"

constexpr int16_t kTokenEndOfInput = TK_YYEOF;
constexpr int16_t kKindLevelEnd = 0;  // a node that closes a level of the call tree
constexpr int16_t kKindStart = 1;     // the start node
// QUIT without TO: a node kind that sorts after QUIT TO (TK_QUIT) in the cross-reference; the
// lexer never gives it.
constexpr int16_t kKindQuitAlone = TK_QUIT + 1;
static_assert(kKindQuitAlone < TK_RENAME);

#endif  // VESPRA_ANALYSIS_TOKENS_H
