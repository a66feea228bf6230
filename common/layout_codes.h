// common/layout_codes.h: the layout codes that mark headings, captions and blocks in a listing.
// A layout code is exactly four bytes: 0x11, two capital letters, 0x10. No line end follows a
// code; text may follow it on the same line and codes may follow one another directly. The stage
// that later shows or prints a listing reads the codes; the programs only write them.
// Guarantees:
//   1. kLayoutCodes lists every pair a program may write, and nothing else.
//   2. write_code() appends the four bytes of a listed pair and nothing for any other pair, so a
//      listing never holds a code outside the table.
#ifndef VESPRA_COMMON_LAYOUT_CODES_H
#define VESPRA_COMMON_LAYOUT_CODES_H

#include <string>

constexpr char kLayoutCodeStart = 0x11;  // DC1
constexpr char kLayoutCodeEnd = 0x10;    // DLE
constexpr int kLayoutCodeBytes = 4;

enum class LayoutCodeKind { kBlockStart, kBlockEnd, kSingle };

struct LayoutCodeDef {
  char letters[3];        // two capital letters and a NUL
  LayoutCodeKind kind;
  const char* marks;      // what the code marks, for readers of this table
};

extern const LayoutCodeDef kLayoutCodes[];
extern const int kLayoutCodeCount;

// The entry of a two-letter pair, or null when the pair is not a layout code.
const LayoutCodeDef* find_layout_code(const char* letters);

// The four bytes of the code with these letters; empty for a pair that is not a layout code.
std::string layout_code_text(const char* letters);

// Appends the four bytes of the code with these letters to a listing being assembled.
// Returns false, appending nothing, when the pair is not a layout code.
bool write_code(std::string* listing, const char* letters);

#endif  // VESPRA_COMMON_LAYOUT_CODES_H
