// tools/lstview/layout_codes.h: finding the layout codes of a listing and checking that they fit.
// A layout code is four bytes: 17 (DC1), two upper-case letters, 16 (DLE). read_codes() cuts a
// listing into tokens: text runs, line ends and codes; settle_codes() then turns every code that
// does not fit the listing's structure back into text.
// Guarantees:
//   1. Only the eighteen codes of the table in layout_codes.cpp are codes; four bytes of the code
//      form with other letters, and a DC1 or DLE byte elsewhere, stay in a text token.
//   2. The tokens cover the input exactly, in order, without overlap (text and codes by byte range;
//      a line end by its one or two bytes).
//   3. After settle_codes(): blocks do not nest; every start code left has its end code later,
//      with only the single codes that belong inside it between them ({CL} inside {SH} … {EH},
//      {A3} and {A4} inside {SW} … {EW}); {TC} stands right after an {EH}.
//   4. Both run in time linear in the input.
#ifndef VESPRA_TOOLS_LSTVIEW_LAYOUT_CODES_H
#define VESPRA_TOOLS_LSTVIEW_LAYOUT_CODES_H

#include <cstddef>
#include <string_view>
#include <vector>

// clang-format off
enum class Code {
  kSH, kEH,  // heading block
  kCL,       // title line of the heading
  kTC,       // table caption, right after {EH}
  kS1, kE1, kS2, kE2, kS3, kE3, kS4, kE4,  // entry heading copies
  kA3, kA4,  // end of a table's column list
  kSW, kEW,  // body of a table or view
  kSB, kEB,  // list body or error entry
};
// clang-format on

enum class TokenKind { kText, kLineEnd, kCode };

struct Token {
  TokenKind kind;
  Code code;     // kCode only
  size_t begin;  // byte range [begin, end) of the input
  size_t end;
};

constexpr unsigned char kCodeOpen = 17;   // DC1
constexpr unsigned char kCodeClose = 16;  // DLE
constexpr size_t kCodeBytes = 4;

// The code with these two letters, or false when they name none.
bool code_from_letters(char first, char second, Code* out);
// The two letters of a code.
const char* code_letters(Code code);

// Cuts input into tokens (line ends are CR LF or a lone LF; a lone CR is text).
std::vector<Token> read_codes(std::string_view input);

// Turns the codes that do not fit (Guarantee 3) into text tokens, in place.
void settle_codes(std::vector<Token>* tokens);

#endif  // VESPRA_TOOLS_LSTVIEW_LAYOUT_CODES_H
