// tests/lstview/code_tokens_test.cpp: finding layout codes and checking that they fit: which
// four-byte runs are codes, and which codes turn back into text because the structure around
// them is broken (never closed, closed without opening, out of place).
#include "tools/lstview/code_tokens.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lstview/listing_fixture.h"
#include "common/visible_text.h"

namespace {

// The tokens as "{XX}" for a code, "/" for a line end and "[text]" for a run of text tokens
// (caret notation), so a code turned back into text reads as part of the text around it.
std::string summary(const std::string& bytes, bool settle) {
  std::vector<Token> tokens = read_codes(bytes);
  if (settle) settle_codes(&tokens);
  std::string s, text;
  auto end_text = [&]() {
    if (!text.empty()) s += "[" + text + "]";
    text.clear();
  };
  size_t covered = 0;
  for (const Token& t : tokens) {
    EXPECT_EQ(t.begin, covered) << "tokens must cover the input in order";
    covered = t.end;
    if (t.kind == TokenKind::kText) {
      append_plain_text(&text, std::string_view(bytes).substr(t.begin, t.end - t.begin));
      continue;
    }
    end_text();
    s += t.kind == TokenKind::kCode ? std::string("{") + layout_code_def(t.code).letters + "}" : "/";
  }
  end_text();
  EXPECT_EQ(covered, bytes.size());
  return s;
}

struct CodeCase {
  const char* readable;
  const char* tokens;
};

TEST(LayoutCodes, RecognisesOnlyTheEighteenCodes) {
  const CodeCase cases[] = {
      {"{SH}{CL}TITLE\\\n", "{SH}{CL}[TITLE]"},
      {"{ZZ}x\\\n", "[^QZZ^Px]"},        // unknown letters stay text
      {"{#11}sh{#10}\\\n", "[^Qsh^P]"},  // lower case is no code
      {"{#11}SH\\\n", "[^QSH]"},         // cut short at the end of the input
      {"{#11}S{#10}\\\n", "[^QS^P]"},
      {"a{#11}{#11}EH{#10}b\\\n", "[a^Q]{EH}[b]"},  // a stray DC1 before a real code
      {"x\ny", "[x]/[y]"},
      {"x{#0A}y{#0D}z\\\n", "[x]/[y^Mz]"},  // a lone LF ends a line, a lone CR does not
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.readable);
    EXPECT_EQ(summary(listing_bytes(c.readable), false), c.tokens);
  }
}

// Codes that do not fit the structure become text again; the rest of the structure stays.
TEST(LayoutCodes, SettlesCodesThatDoNotFit) {
  const CodeCase cases[] = {
      // well formed: heading with titles, caption, entry heading, table body with A3/A4
      {"{SH}{CL}T{EH}{TC}C{S1}H{E1}{SW}L{A3}{A4}{EW}\\\n",
       "{SH}{CL}[T]{EH}{TC}[C]{S1}[H]{E1}{SW}[L]{A3}{A4}{EW}"},
      // a heading never closed: its start code and its title code are text
      {"{SH}{CL}T\nbody\\\n", "[^QSH^P^QCL^PT]/[body]"},
      {"{SH}{CL}T\n{SH}{CL}U{EH}\\\n", "[^QSH^P^QCL^PT]/{SH}{CL}[U]{EH}"},
      // an end code with nothing open, or the wrong one
      {"a{EB}b\\\n", "[a^QEB^Pb]"},
      {"{S1}a{E2}b{E1}\\\n", "{S1}[a^QE2^Pb]{E1}"},
      // blocks do not nest: the outer one was never closed
      {"{SW}a{SB}b{EB}{EW}\\\n", "[^QSW^Pa]{SB}[b]{EB}[^QEW^P]"},
      // single codes out of place
      {"{CL}x{A3}{SB}{A4}{EB}\\\n", "[^QCL^Px^QA3^P]{SB}[^QA4^P]{EB}"},
      {"{SH}{EH}x{TC}y\\\n", "{SH}{EH}[x^QTC^Py]"},
      {"{TC}y\\\n", "[^QTC^Py]"},
      // the end of the input closes nothing
      {"{SB}tail\\\n", "[^QSB^Ptail]"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.readable);
    EXPECT_EQ(summary(listing_bytes(c.readable), true), c.tokens);
  }
}

}  // namespace
