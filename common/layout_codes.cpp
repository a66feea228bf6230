// common/layout_codes.cpp: the table of layout codes and the routine that writes one.
#include "common/layout_codes.h"

#include <cstring>

// Keeps the known pairs in one constant table and turns a pair into its bytes through a chain:
// write_code asks layout_code_text for the text, which asks find_layout_code for the entry. An
// unknown pair comes back along that chain as null, then an empty string, then false.
const LayoutCodeDef kLayoutCodes[] = {
    {"SH", LayoutCodeKind::kBlockStart, "start of the heading block of a section or listing"},
    {"EH", LayoutCodeKind::kBlockEnd, "end of the heading block"},
    {"CL", LayoutCodeKind::kSingle, "the rest of the line is a title line of the heading"},
    {"TC", LayoutCodeKind::kSingle, "after EH: the rest of the line is the listing table's caption"},
    {"S1", LayoutCodeKind::kBlockStart, "first copy of an entry heading, or a list caption"},
    {"E1", LayoutCodeKind::kBlockEnd, "end of the first heading copy"},
    {"S2", LayoutCodeKind::kBlockStart, "second copy of an entry heading"},
    {"E2", LayoutCodeKind::kBlockEnd, "end of the second heading copy"},
    {"S3", LayoutCodeKind::kBlockStart, "third copy of a table heading, without captions"},
    {"E3", LayoutCodeKind::kBlockEnd, "end of the third heading copy"},
    {"S4", LayoutCodeKind::kBlockStart, "fourth copy of a table heading, without captions"},
    {"E4", LayoutCodeKind::kBlockEnd, "end of the fourth heading copy"},
    {"A3", LayoutCodeKind::kSingle, "end of a table's column list (written with A4)"},
    {"A4", LayoutCodeKind::kSingle, "end of a table's column list (written after A3)"},
    {"SW", LayoutCodeKind::kBlockStart, "start of the body of one table or view"},
    {"EW", LayoutCodeKind::kBlockEnd, "end of the body of one table or view"},
    {"SB", LayoutCodeKind::kBlockStart, "start of a list body or of one error entry"},
    {"EB", LayoutCodeKind::kBlockEnd, "end of a list body or of one error entry"},
};
// Computed here because the header declares the array without a length; it follows the table, 18
// for the rows above.
const int kLayoutCodeCount = static_cast<int>(sizeof kLayoutCodes / sizeof kLayoutCodes[0]);

// Compares whole strings with case, so "sh" and "SHX" both give null. The result points into the
// static table and must not be freed.
const LayoutCodeDef* find_layout_code(const char* letters) {
  if (letters == nullptr) return nullptr;
  for (const LayoutCodeDef& def : kLayoutCodes)
    if (std::strcmp(def.letters, letters) == 0) return &def;
  return nullptr;
}

std::string layout_code_text(const char* letters) {
  const LayoutCodeDef* def = find_layout_code(letters);
  if (def == nullptr) return std::string();
  // The braces build the string from four separate characters: "SH" becomes 0x11, 'S', 'H', 0x10.
  return std::string{kLayoutCodeStart, def->letters[0], def->letters[1], kLayoutCodeEnd};
}

bool write_code(std::string* listing, const char* letters) {
  std::string code = layout_code_text(letters);
  // Null letters also end here, as an empty code; the listing is checked before anything is
  // appended.
  if (code.empty() || listing == nullptr) return false;
  listing->append(code);
  return true;
}
