// tests/common/layout_codes_test.cpp: the one table of layout codes, walked: every code's four
// bytes, the look-up by letters, the pairing of start and end codes, and write_code() refusing a
// pair that is no code.
#include "common/layout_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LayoutCodes, EveryCodeIsFourBytesFoundByItsLetters) {
  for (const LayoutCodeDef& def : kLayoutCodes) {
    SCOPED_TRACE(def.letters);
    const std::string text = layout_code(def.code);
    ASSERT_EQ(text.size(), kLayoutCodeBytes);
    EXPECT_EQ(text, std::string("\x11") + def.letters + "\x10");
    EXPECT_EQ(layout_code_text(def.letters), text);
    LayoutCode found;
    ASSERT_TRUE(layout_code_from_letters(def.letters[0], def.letters[1], &found));
    EXPECT_EQ(found, def.code);
    EXPECT_EQ(&layout_code_def(def.code), &def);
    std::string listing = "x";
    EXPECT_TRUE(write_code(&listing, def.letters));
    EXPECT_EQ(listing, "x" + text);
  }
  EXPECT_EQ(kLayoutCodeCount, 18);
}

TEST(LayoutCodes, StartAndEndCodesArePartners) {
  for (const LayoutCodeDef& def : kLayoutCodes) {
    SCOPED_TRACE(def.letters);
    const LayoutCodeDef& partner = layout_code_def(def.partner);
    switch (def.kind) {
      case LayoutCodeKind::kBlockStart:
        EXPECT_EQ(partner.kind, LayoutCodeKind::kBlockEnd);
        EXPECT_EQ(partner.partner, def.code);
        break;
      case LayoutCodeKind::kBlockEnd:
        EXPECT_EQ(partner.kind, LayoutCodeKind::kBlockStart);
        EXPECT_EQ(partner.partner, def.code);
        break;
      case LayoutCodeKind::kSingle:
        EXPECT_NE(partner.kind, LayoutCodeKind::kSingle);
        break;
    }
  }
}

TEST(LayoutCodes, OtherPairsAreNoCodes) {
  for (const char* letters : {"ZZ", "sh", "S5", "", "SHX"}) {
    SCOPED_TRACE(letters);
    EXPECT_EQ(find_layout_code(letters), nullptr);
    EXPECT_EQ(layout_code_text(letters), "");
    std::string listing = "x";
    EXPECT_FALSE(write_code(&listing, letters));
    EXPECT_EQ(listing, "x");
  }
  LayoutCode found;
  EXPECT_FALSE(layout_code_from_letters('Z', 'Z', &found));
}

}  // namespace
