// tests/vqbuild/vqbuild_system_tables_test.cpp: the encoded contents of COMPCOLS and VIEWWHER,
// read back the way the documenter reads them: expression words and operand table turn back
// into the expression text, token arrays and text slots into the tokens.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vqbuild/system_tables.h"

namespace {

int16_t word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// The expression as the documenter writes it from the two note texts.
std::string decode_expression(const std::vector<uint8_t>& words, const std::vector<uint8_t>& ops) {
  std::string out;
  const int n = word(words, 0);
  auto w = [&](int i) { return word(words, 2 + 2 * static_cast<size_t>(i)); };
  for (int i = 0; i < n;) {
    int m = w(i);
    if (m > 0) {
      ++i;
      for (int k = 0; k < m; ++k) out.push_back(static_cast<char>(words.at(2 + 2 * i + k)));
      i += (m + 1) / 2 - 1;
    }
    ++i;
    if (i >= n) break;
    int k = w(i);
    size_t entry = 2 + 14 * static_cast<size_t>((k <= 1 ? 1 : k) - 1);
    int last = 0;
    for (int c = 7; c >= 1; --c)
      if (ops.at(entry + c) != ' ') {
        last = c;
        break;
      }
    std::string name(reinterpret_cast<const char*>(&ops[entry]), static_cast<size_t>(last) + 1);
    out += word(ops, entry + 8) > 0 ? "'" + name + "'" : "." + name;
    ++i;
  }
  return out;
}

TEST(VqbuildSystemTables, ExpressionsReadBackAsWritten) {
  const char* const expressions[] = {
      ".QTY * .PRICE",          // starts with an operand: an empty text piece first
      "'RATE' + 1",
      "(.A + .B) / .A",         // a repeated operand shares its entry
      "no operands at all",
      "odd .X",                 // text pieces of odd length
      ".LONGNAME",
      "1.5 * .Q",               // a dot before a digit is text
  };
  for (const char* e : expressions) {
    SCOPED_TRACE(e);
    std::vector<uint8_t> words, ops;
    encode_expression(e, 1, &words, &ops);
    ASSERT_EQ(words.size(), 2u + 2u * static_cast<size_t>(word(words, 0)));
    ASSERT_EQ(ops.size(), 2u + 14u * static_cast<size_t>(word(ops, 0)));
    EXPECT_EQ(decode_expression(words, ops), e);
  }
  std::vector<uint8_t> words, ops;
  encode_expression("(.A + .B) / .A", 1, &words, &ops);
  EXPECT_EQ(word(ops, 0), 2);
}

TEST(VqbuildSystemTables, WhereTokensInSlots) {
  const std::vector<std::string> tokens = {"CUSTNO", "GT", "100", "AND", "NAME", "EQ", "Smith & Co"};
  std::vector<uint8_t> text = encode_where_tokens(tokens);
  const size_t n = tokens.size();
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(tokens[i]);
    int slot = word(text, 2 * i);
    int length = word(text, 2 * n + 2 * i);
    size_t start = 4 * n + 4 * static_cast<size_t>(slot - 1);
    ASSERT_LE(start + static_cast<size_t>(length), text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&text[start]), static_cast<size_t>(length)), tokens[i]);
    if (i > 0) EXPECT_GT(slot, word(text, 2 * (i - 1)));  // every token starts a slot of its own
  }
  EXPECT_EQ(word(text, 2), 3);  // "CUSTNO" runs through slots 1 and 2
}

}  // namespace
