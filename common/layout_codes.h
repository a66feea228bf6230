// common/layout_codes.h: the layout codes that mark headings, captions and blocks in a listing,
// for the programs that write them and the tools that read them.
// A layout code is exactly four bytes: 0x11, two capital letters, 0x10. No line end follows a
// code; text may follow it on the same line and codes may follow one another directly. The stage
// that later shows or prints a listing reads the codes; the programs only write them.
// kLayoutCodes is the one table of codes: its letters, whether a code starts a block, ends one or
// stands alone, and the code it belongs with. Everything else (the four bytes of a code, the
// look-up by letters) is derived from it.
// Guarantees:
//   1. kLayoutCodes lists every pair a program may write, and nothing else, in the order of
//      enum LayoutCode, so kLayoutCodes[c] is the entry of code c.
//   2. layout_code(c) is the code's four bytes (NUL-terminated, static storage); write_code()
//      appends the four bytes of a listed pair and nothing for any other pair, so a listing
//      never holds a code outside the table.
//   3. A start code's partner is its end code and the end code's partner its start code; {CL}
//      belongs inside {SH} ... {EH}, {A3} and {A4} inside {SW} ... {EW}, {TC} right after {EH}.
#ifndef VESPRA_COMMON_LAYOUT_CODES_H
#define VESPRA_COMMON_LAYOUT_CODES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr char kLayoutCodeStart = 0x11;  // DC1
constexpr char kLayoutCodeEnd = 0x10;    // DLE
constexpr size_t kLayoutCodeBytes = 4;

// clang-format off
enum class LayoutCode : uint8_t {
  kSH, kEH,  // heading block
  kCL,       // title line of the heading
  kTC,       // table caption, right after {EH}
  kS1, kE1, kS2, kE2, kS3, kE3, kS4, kE4,  // entry heading copies
  kA3, kA4,  // end of a table's column list
  kSW, kEW,  // body of a table or view
  kSB, kEB,  // list body or error entry
};
// clang-format on

enum class LayoutCodeKind : uint8_t { kBlockStart, kBlockEnd, kSingle };

struct LayoutCodeDef {
  LayoutCode code;
  char letters[3];     // two capital letters and a NUL
  LayoutCodeKind kind;
  LayoutCode partner;  // a start code's end code, an end code's start code; a single code's
                       // block ({CL} {SH}, {A3} and {A4} {SW}), or for {TC} the {EH} it follows
  const char* marks;   // what the code marks, for readers of this table
};

// clang-format off
inline constexpr LayoutCodeDef kLayoutCodes[] = {
    {LayoutCode::kSH, "SH", LayoutCodeKind::kBlockStart, LayoutCode::kEH,
     "start of the heading block of a section or listing"},
    {LayoutCode::kEH, "EH", LayoutCodeKind::kBlockEnd, LayoutCode::kSH, "end of the heading block"},
    {LayoutCode::kCL, "CL", LayoutCodeKind::kSingle, LayoutCode::kSH,
     "the rest of the line is a title line of the heading"},
    {LayoutCode::kTC, "TC", LayoutCodeKind::kSingle, LayoutCode::kEH,
     "after EH: the rest of the line is the listing table's caption"},
    {LayoutCode::kS1, "S1", LayoutCodeKind::kBlockStart, LayoutCode::kE1,
     "first copy of an entry heading, or a list caption"},
    {LayoutCode::kE1, "E1", LayoutCodeKind::kBlockEnd, LayoutCode::kS1, "end of the first heading copy"},
    {LayoutCode::kS2, "S2", LayoutCodeKind::kBlockStart, LayoutCode::kE2, "second copy of an entry heading"},
    {LayoutCode::kE2, "E2", LayoutCodeKind::kBlockEnd, LayoutCode::kS2, "end of the second heading copy"},
    {LayoutCode::kS3, "S3", LayoutCodeKind::kBlockStart, LayoutCode::kE3,
     "third copy of a table heading, without captions"},
    {LayoutCode::kE3, "E3", LayoutCodeKind::kBlockEnd, LayoutCode::kS3, "end of the third heading copy"},
    {LayoutCode::kS4, "S4", LayoutCodeKind::kBlockStart, LayoutCode::kE4,
     "fourth copy of a table heading, without captions"},
    {LayoutCode::kE4, "E4", LayoutCodeKind::kBlockEnd, LayoutCode::kS4, "end of the fourth heading copy"},
    {LayoutCode::kA3, "A3", LayoutCodeKind::kSingle, LayoutCode::kSW,
     "end of a table's column list (written with A4)"},
    {LayoutCode::kA4, "A4", LayoutCodeKind::kSingle, LayoutCode::kSW,
     "end of a table's column list (written after A3)"},
    {LayoutCode::kSW, "SW", LayoutCodeKind::kBlockStart, LayoutCode::kEW,
     "start of the body of one table or view"},
    {LayoutCode::kEW, "EW", LayoutCodeKind::kBlockEnd, LayoutCode::kSW, "end of the body of one table or view"},
    {LayoutCode::kSB, "SB", LayoutCodeKind::kBlockStart, LayoutCode::kEB,
     "start of a list body or of one error entry"},
    {LayoutCode::kEB, "EB", LayoutCodeKind::kBlockEnd, LayoutCode::kSB,
     "end of a list body or of one error entry"},
};
// clang-format on
inline constexpr int kLayoutCodeCount = static_cast<int>(std::size(kLayoutCodes));

constexpr const LayoutCodeDef& layout_code_def(LayoutCode code) {
  return kLayoutCodes[static_cast<size_t>(code)];
}

namespace layout_codes_detail {
struct CodeText {
  char bytes[kLayoutCodeBytes + 1];
};
constexpr std::array<CodeText, std::size(kLayoutCodes)> make_texts() {
  std::array<CodeText, std::size(kLayoutCodes)> texts{};
  for (size_t i = 0; i < texts.size(); ++i)
    texts[i] = CodeText{{kLayoutCodeStart, kLayoutCodes[i].letters[0], kLayoutCodes[i].letters[1],
                         kLayoutCodeEnd, '\0'}};
  return texts;
}
inline constexpr std::array<CodeText, std::size(kLayoutCodes)> kTexts = make_texts();
constexpr bool table_in_enum_order() {
  for (size_t i = 0; i < std::size(kLayoutCodes); ++i)
    if (static_cast<size_t>(kLayoutCodes[i].code) != i) return false;
  return true;
}
static_assert(table_in_enum_order());
}  // namespace layout_codes_detail

// The four bytes of a code, NUL-terminated.
constexpr const char* layout_code(LayoutCode code) {
  return layout_codes_detail::kTexts[static_cast<size_t>(code)].bytes;
}

// The code with these two letters; false when they name none.
bool layout_code_from_letters(char first, char second, LayoutCode* code);

// The entry of a two-letter pair, or null when the pair is not a layout code.
const LayoutCodeDef* find_layout_code(const char* letters);

// The four bytes of the code with these letters; empty for a pair that is not a layout code.
std::string layout_code_text(const char* letters);

// Appends the four bytes of the code with these letters to a listing being assembled.
// Returns false, appending nothing, when the pair is not a layout code.
bool write_code(std::string* listing, const char* letters);

#endif  // VESPRA_COMMON_LAYOUT_CODES_H
