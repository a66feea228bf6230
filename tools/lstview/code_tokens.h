// tools/lstview/code_tokens.h: cutting a listing into text, line ends and layout codes, and
// checking that the codes fit.
// The codes themselves (their letters, kinds and partners) are common/layout_codes.h's.
// read_codes() cuts a listing into tokens: text runs, line ends and codes; settle_codes() then
// turns every code that does not fit the listing's structure back into text.
// Guarantees:
//   1. Only the eighteen codes of common/layout_codes.h are codes; four bytes of the code form
//      with other letters, and a DC1 or DLE byte elsewhere, stay in a text token.
//   2. The tokens cover the input exactly, in order, without overlap (text and codes by byte range;
//      a line end by its one or two bytes).
//   3. After settle_codes(): blocks do not nest; every start code left has its end code later,
//      with only the single codes that belong inside it between them ({CL} inside {SH} … {EH},
//      {A3} and {A4} inside {SW} … {EW}); {TC} stands right after an {EH}.
//   4. Both run in time linear in the input.
#ifndef VESPRA_TOOLS_LSTVIEW_CODE_TOKENS_H
#define VESPRA_TOOLS_LSTVIEW_CODE_TOKENS_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/layout_codes.h"

enum class TokenKind { kText, kLineEnd, kCode };

struct Token {
  TokenKind kind;
  LayoutCode code;  // kCode only
  size_t begin;     // byte range [begin, end) of the input
  size_t end;
};

// Cuts input into tokens (line ends are CR LF or a lone LF; a lone CR is text).
std::vector<Token> read_codes(std::string_view input);

// Turns the codes that do not fit (Guarantee 3) into text tokens, in place.
void settle_codes(std::vector<Token>* tokens);

#endif  // VESPRA_TOOLS_LSTVIEW_CODE_TOKENS_H
