// tests/analysis/analysis_lexer_test.cpp: the lexer on small command files: words, comments,
// strings, continuation lines, statement texts and line numbers, the implied END, device names and
// the bounds of words and lines. Between statements the test does what the parser does at every
// terminator (reset the keyword state, mark the command start, clear the sub-state).
#include <string>
#include <vector>

#include <memory>

#include "analysis/file_stack.h"
#include "analysis/lexer.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

struct Token {
  int token;
  std::string text;     // token_text for words, the character for single-character tokens
  std::string statement;
  int32_t line;
};

class LexerTest : public AnalysisDirTest {
 protected:
  // Opens the file as the start file and reads all its tokens.
  std::vector<Token> tokens(const std::string& bytes) {
    write("t.cmd", bytes);
    auto files = std::make_unique<FileStack>();
    LexerState lexer;
    std::string name = "t.cmd";
    EXPECT_EQ(open_command_file(files.get(), &lexer, settings_, std::nullopt, &name), 0);
    std::vector<Token> out;
    for (int guard = 0; guard < 10000; ++guard) {
      int token = next_token(&lexer, files.get());
      std::string text = token < 256 ? std::string(1, static_cast<char>(token)) : token_text(lexer);
      out.push_back({token, text, statement_text(lexer), current_line(lexer)});
      if (token == 0) break;
      if (token == TK_CR || token == ';' || token == TK_EOFMARK) {
        // Inside a LOAD or DEFINE body the command goes on over its line ends.
        if (!in_load_or_define(lexer)) reset_keywords(&lexer);
        mark_command_start(&lexer);
        set_sub_state(&lexer, 0);
      }
    }
    return out;
  }
  static std::string shape(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) {
      if (!out.empty()) out += " ";
      if (t.token == TK_WORD) out += t.text;
      else if (t.token == TK_CR) out += "|";
      else if (t.token == TK_SCONST) out += "S";
      else if (t.token == TK_DEVICE) out += "D:" + t.text;
      else if (t.token == TK_EOFMARK) out += "<eof>";
      else if (t.token == 0) out += "<end>";
      else if (t.token < 256) out += t.text;
      else out += std::to_string(t.token) + ":" + t.text;
    }
    return out;
  }
};

TEST_F(LexerTest, CommandWordsNeedThreeLettersAndKeywordsWholePrefixes) {
  EXPECT_EQ(shape(tokens("RU x\nrun y\nRUNNING z\n")),
            "RU x | 257:run y | RUNNING z | <eof> <end>");
}

TEST_F(LexerTest, CommentsAreSkippedOutsideParenthesesOnly) {
  EXPECT_EQ(shape(tokens("x*(y) *(note (nested) here) z\n(a *(b))\n")),
            "x* ( y ) z | ( a * ( b ) ) | <eof> <end>");
}

TEST_F(LexerTest, PlusAtTheLineEndContinuesTheStatement) {
  std::vector<Token> t = tokens("RUN x +\n   IN y\nQUIT\n");
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(shape(t), "257:RUN x 264:IN y | 283:QUIT | <eof> <end>");
  EXPECT_EQ(t[4].statement, "RUN x IN y");  // at the line end after y
  EXPECT_EQ(t[4].line, 2);
}

TEST_F(LexerTest, SemicolonEndsAStatementAndCountsItsLineOnce) {
  std::vector<Token> t = tokens("A;B\nC\n");
  ASSERT_GE(t.size(), 6u);
  EXPECT_EQ(shape(t), "A ; B | C | <eof> <end>");
  EXPECT_EQ(t[1].statement, "A");
  EXPECT_EQ(t[1].line, 1);
  EXPECT_EQ(t[3].statement, "B");
  EXPECT_EQ(t[3].line, 1);
  EXPECT_EQ(t[5].line, 2);
}

TEST_F(LexerTest, StringConstantsBecomeOneToken) {
  std::vector<Token> t = tokens("DISPLAY \"a b; c\" x\nTYPE \"x\",\"y\"\n");
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(shape(t), "262:DISPLAY S x | 299:TYPE S S | <eof> <end>");
  EXPECT_EQ(t[1].text, "\"SCONST\"");
  EXPECT_EQ(t[3].statement, "DISPLAY \"a b; c\" x");  // the ";" inside the string stays
}

// The end-of-file mark follows the END, so the command has its terminator before the input ends.
TEST_F(LexerTest, EndOfALoadOrDefineGivesEndOnce) {
  EXPECT_EQ(shape(tokens("LOAD t\n1 2\n")), "302:LOAD t | 1 2 | 303:END <eof> <end>");
  EXPECT_EQ(shape(tokens("DEFINE t\nx\n")), "313:DEFINE t | x | 303:END <eof> <end>");
}

TEST_F(LexerTest, DeviceNamesCtrlZAndLoneCarriageReturns) {
  EXPECT_EQ(shape(tokens("OUTPUT lpt1\nxx lpt1 LPT term\n\x1a\n")),
            "310:OUTPUT D:lpt1 | xx D:lpt1 LPT D:term | <eof> | <eof> <end>");
  // A lone CR is an ordinary character and drops the character after it.
  std::vector<Token> t = tokens("ab\rXcd\r\nef\n");
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[0].text, "ab\rcd");
  EXPECT_EQ(t[1].line, 1);
  EXPECT_EQ(t[2].text, "ef");
}

TEST_F(LexerTest, LongWordsLinesAndStatementsAreCut) {
  std::string word(200, 'w');
  std::vector<Token> t = tokens(word + " x\n" + std::string(600, 'y') + "\n");
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(t[0].text, std::string(79, 'w'));
  EXPECT_EQ(t[1].text, "x");
  EXPECT_EQ(t[2].statement, word + " x");
  EXPECT_EQ(t[4].statement, std::string(511, 'y'));
  std::string continued;
  for (int i = 0; i < 20; ++i) continued += std::string(400, 'z') + " +\n";
  t = tokens(continued + "end\n");
  for (const Token& token : t) EXPECT_LE(token.statement.size(), 4999u);
}

}  // namespace
