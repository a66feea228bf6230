// common/layout_codes.cpp: looking up a layout code by its letters, and writing one.
#include "common/layout_codes.h"

#include <cstring>

bool layout_code_from_letters(char first, char second, LayoutCode* code) {
  for (const LayoutCodeDef& def : kLayoutCodes) {
    if (def.letters[0] == first && def.letters[1] == second) {
      *code = def.code;
      return true;
    }
  }
  return false;
}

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
  return layout_code(def->code);
}

bool write_code(std::string* listing, const char* letters) {
  std::string code = layout_code_text(letters);
  // Null letters also end here, as an empty code; the listing is checked before anything is
  // appended.
  if (code.empty() || listing == nullptr) return false;
  listing->append(code);
  return true;
}
