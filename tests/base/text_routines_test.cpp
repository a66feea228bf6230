// tests/base/text_routines_test.cpp: the shared text routines, under both case rules.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dblib/base/frame.h"

using namespace dblib;

namespace {

class TextRoutines : public testing::Test {
 protected:
  void SetUp() override { Vqstart(); }
  void TearDown() override { lib_settings.option_flags[0] = 0; }
  void set_case_sensitive(bool on) { lib_settings.option_flags[0] = on ? 1 : 0; }
};

TEST_F(TextRoutines, ComparePadded) {
  struct Case { const char* a; const char* b; int n; int expected; };
  const Case kCases[] = {
      {"ABC", "abc  ", 5, 0},       // the shorter text is padded with blanks
      {"ABC", "ABCD", 4, -1},       // the other text goes on with a non-blank
      {"ABCD", "ABC", 4, 1},
      {"ABC", "ABC\t\r", 5, 0},     // any white-space counts as a blank
      {"ABCX", "ABCY", 3, 0},       // only n characters count
      {"abc", "abd", 3, -1},
      {"", "   ", 3, 0},
      {"A\xE9", "A\x41", 2, -1},    // signed 8-bit: 0xE9 is below 'A'
      {"ABC", "ABC  X", 6, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(compare_padded(c.a, c.b, c.n), c.expected);
  }
  set_case_sensitive(true);  // always case-blind, whatever the setting
  EXPECT_EQ(compare_padded("ABC", "abc", 3), 0);
}

// equal_padded() is compare_padded() == 0: every pair of short texts over letters of both cases,
// blanks, a NUL and a byte above 127, at every width.
TEST_F(TextRoutines, EqualPaddedIsComparePaddedEqual) {
  const char kChars[] = {'a', 'A', 'b', ' ', '\t', '\0', '\xE9'};
  constexpr int kLength = 4;
  constexpr int kCount = sizeof kChars;
  auto text_of = [&](int code, char* out) {
    for (int i = 0; i < kLength; ++i, code /= kCount) out[i] = kChars[code % kCount];
    out[kLength] = '\0';
  };
  int texts = 1;
  for (int i = 0; i < kLength; ++i) texts *= kCount;
  int equal = 0;
  for (int x = 0; x < texts; ++x) {
    for (int y = 0; y < texts; y += 7) {   // every seventh partner keeps the run short
      char a[kLength + 1], b[kLength + 1];
      text_of(x, a);
      text_of(y, b);
      for (int n = -1; n <= kLength; ++n) {
        bool expected = compare_padded(a, b, n) == 0;
        ASSERT_EQ(equal_padded(a, b, n), expected) << x << " " << y << " " << n;
        ASSERT_EQ(equal_padded(b, a, n), expected) << x << " " << y << " " << n;
        equal += expected;
      }
    }
  }
  EXPECT_GT(equal, 1000);
  EXPECT_TRUE(equal_padded(nullptr, "  ", 2));
  EXPECT_FALSE(equal_padded("A", nullptr, 2));
}

TEST_F(TextRoutines, CompareCountedFollowsTheCaseRule) {
  EXPECT_EQ(compare_counted("abc", 3, "ABC  ", 5), 0);
  EXPECT_EQ(compare_counted("ABCDEF", 3, "ABC", 3), 0);   // lengths bound both texts
  EXPECT_EQ(compare_counted("AB\0CD", 5, "AB  ", 4), 0);  // a NUL ends a text
  EXPECT_EQ(compare_counted("AB", 2, "ABC", 3), -1);
  EXPECT_EQ(compare_counted("ABC", 3, "AB", 2), 1);
  set_case_sensitive(true);
  EXPECT_EQ(compare_counted("abc", 3, "ABC", 3), 1);  // 'a' is above 'A'
  EXPECT_EQ(compare_counted("ABC", 3, "ABC ", 4), 0);
}

TEST_F(TextRoutines, NamesEqualFoldCaseAndEqualNocase) {
  EXPECT_EQ(names_equal("customer", "CUSTOMER"), 0);
  EXPECT_NE(names_equal("CUST", "CUSTOMER"), 0);
  EXPECT_EQ(fold_case('q'), 'Q');
  EXPECT_EQ(fold_case('\xE4'), '\xE4');  // only a-z fold
  EXPECT_EQ(equal_nocase("abcX", "ABCy", 3), 1);
  EXPECT_EQ(equal_nocase("abcX", "ABCy", 4), 0);
  EXPECT_EQ(equal_nocase("ab", "AB", 8), 1);   // both end together: nothing read past the NUL
  EXPECT_EQ(equal_nocase("ab", "ABC", 8), 0);
  set_case_sensitive(true);
  EXPECT_NE(names_equal("customer", "CUSTOMER"), 0);
  EXPECT_EQ(names_equal("CUSTOMER", "CUSTOMER"), 0);
  EXPECT_EQ(fold_case('q'), 'q');
  EXPECT_EQ(equal_nocase("abc", "ABC", 3), 1);  // always case-blind
}

TEST_F(TextRoutines, CompareBytesIsSigned) {
  EXPECT_EQ(compare_bytes("\x01\x80", "\x01\x7F", 2), -1);
  EXPECT_EQ(compare_bytes("\x7F", "\xFF", 1), 1);
  EXPECT_EQ(compare_bytes("AB\0C", "AB\0D", 3), 0);  // NULs are bytes like any other
  EXPECT_EQ(compare_bytes("AB\0C", "AB\0D", 4), -1);
}

TEST_F(TextRoutines, TrimmingAndPadding) {
  char field[9];
  std::memcpy(field, "AB C  \t ", 8);
  field[8] = 'Z';  // outside the width: never touched
  EXPECT_EQ(trim_fixed(field, 8), 4);
  EXPECT_EQ(std::memcmp(field, "AB C\0\0\0\0Z", 9), 0);
  EXPECT_EQ(trim_fixed(field, 8), 4);  // a trimmed field gives the same length again
  char blanks[4] = {' ', ' ', ' ', ' '};
  EXPECT_EQ(trim_fixed(blanks, 4), 0);

  char text[] = "NAME \r\n ";
  EXPECT_EQ(trim_trailing(text), 4);
  EXPECT_STREQ(text, "NAME");
  char empty[] = "";
  EXPECT_EQ(trim_trailing(empty), 0);

  char padded[9] = "AB";
  padded[8] = 'Z';
  pad_blanks(padded, 8);
  EXPECT_EQ(std::memcmp(padded, "AB      Z", 9), 0);  // no terminator written

  EXPECT_EQ(trimmed_length("AB C    ", 8), 4);
  EXPECT_EQ(trimmed_length("ABCDEFGH", 5), 5);  // bounded by the width
  EXPECT_EQ(trimmed_length("AB  \0XYZ", 8), 2);  // the text ends at its NUL
  EXPECT_EQ(trimmed_length("        ", 8), 0);
}

TEST_F(TextRoutines, BlockMoveBothDirections) {
  char up[] = "abcdef";
  EXPECT_EQ(block_move(up + 2, up, -4), 4);  // last to first: a move up inside one buffer
  EXPECT_STREQ(up, "ababcd");
  char down[] = "abcdef";
  EXPECT_EQ(block_move(down, down + 2, 4), 4);
  EXPECT_STREQ(down, "cdefef");
  EXPECT_EQ(block_move(down, up, 0), 0);
}

}  // namespace
