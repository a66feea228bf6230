// tests/query/where_parse_test.cpp: compiling WHERE clauses: the cells they give, the status of
// every syntax error, the room of a program, and the cursor after a failed Vqwhere.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dblib/query/where_parser.h"
#include "dblib/query/where_condition.h"
#include "dblib/query/where_operand.h"
#include "dblib/query/where_tokens.h"
#include "tests/query/where_fixture.h"

using namespace dblib;

namespace {

// Compiles clauses against a table in memory and inspects the program that results, or the status
// left behind when there is none. The fixture's where() does the compiling and cells() turns the
// program into short text, so the order of tests and connectives can be compared as a string.
// Other tests go below that level and call the tokenizer, the keyword classifier and the routines
// that size and grow a program. The last two feed random and very long clauses through the same
// path, and also evaluate what compiles.
std::vector<ColumnSpec> columns() {
  return {{"A", kTypeInteger, 0}, {"B", kTypeInteger, 0}, {"C", kTypeInteger, 0},
          {"X", kTypeInteger, 0}, {"NAME", kTypeText, 10}, {"AGE", kTypeInteger, 0},
          {"DT", kTypeDate, 0}, {"R", kTypeReal, 0},      {"NT", kTypeNote, 0}};
}

struct CellCase {
  const char* clause;
  // Written in the notation of WhereTable::cells(), an operator standing after the parts it joins.
  const char* cells;
};

// AND and OR have equal rank and are placed from left to right, so A = 1 OR B = 2 AND C = 3
// becomes T1 T2 OR T3 AND; parentheses delay the outer operator. BETWEEN turns into two tests and
// an AND, and its NOT follows that AND. Stored and tested conditions share one numbering, hence S1
// T2 for COUNT followed by A. IS NOT NULL is a single test without a NOT cell.
TEST(WhereParse, ClausesCompileToTheirCells) {
  const CellCase cases[] = {
      {"WHERE A = 1 AND B = 2 OR C = 3", "T1 T2 AND T3 OR"},
      {"WHERE A = 1 OR B = 2 AND C = 3", "T1 T2 OR T3 AND"},
      {"WHERE NOT A = 1", "T1 NOT"},
      {"WHERE A NOT = 1", "T1 NOT"},
      {"WHERE NOT A NOT = 1", "T1 NOT NOT"},
      {"WHERE A = 1 AND (B = 2 OR C = 3)", "T1 T2 T3 OR AND"},
      {"WHERE NOT (A = 1 OR B = 2) AND C = 3", "T1 T2 OR NOT T3 AND"},
      {"WHERE NOT(A = 1)", "T1 NOT"},
      {"WHERE A = 1 AND(B = 2)", "T1 T2 AND"},
      {"WHERE ((A = 1))", "T1"},
      {"WHERE X BETWEEN 1 AND 9", "T1 T2 AND"},
      {"WHERE X NOT BETWEEN 1 AND 9 OR A = 1", "T1 T2 AND NOT T3 OR"},
      {"WHERE A=1", "T1"},
      {"WHERE A EQ 1,AND,B GE 2", "T1 T2 AND"},
      {"WHERE", ""},
      {"XYZ WHERE A = 1", "T1"},
      {"w A = 1", "T1"},
      {"WHERE NAME IS NOT NULL", "T1"},
      {"WHERE COUNT LE 2 AND A = 1", "S1 T2 AND"},
      {"WHERE LIM = 3", "S1"},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.clause);
    WhereTable t(columns());
    ASSERT_EQ(t.where(c.clause), 0);
    EXPECT_EQ(t.cells(), c.cells);
  }
}

struct OperatorCase {
  const char* clause;
  std::vector<int> ops;
};

// Several spellings lead to one operator: LIKE becomes kOpEq, IS NOT NULL becomes kOpExists and IS
// NU is enough for kOpFails. The column forms EQA and LTA give the same operators as EQ and LT, so
// the operator alone does not tell whether the right side is a column.
TEST(WhereParse, OperatorsBecomeConditions) {
  const OperatorCase cases[] = {
      {"WHERE X BETWEEN 1 AND 9", {kOpGe, kOpLe}},
      {"WHERE NAME IS NOT NULL", {kOpExists}},
      {"WHERE NAME IS NU", {kOpFails}},
      {"WHERE NAME LIKE SM*", {kOpEq}},
      {"WHERE NAME CONTAINS mit", {kOpContains}},
      {"WHERE NAME SOUNDS-LIKE RUPERT", {kOpSoundsLike}},
      {"WHERE A EXISTS AND B FAILS", {kOpExists, kOpFails}},
      {"WHERE A NE 1 AND B <> 1 AND A GT 1 AND A > 1", {kOpNe, kOpNe, kOpGt, kOpGt}},
      {"WHERE A GE 1 AND A >= 1 AND A LT 1 AND A < 1", {kOpGe, kOpGe, kOpLt, kOpLt}},
      {"WHERE A LE 1 AND A <= 1 AND A EQA B AND A LTA B", {kOpLe, kOpLe, kOpEq, kOpLt}},
  };
  for (const OperatorCase& c : cases) {
    SCOPED_TRACE(c.clause);
    WhereTable t(columns());
    ASSERT_EQ(t.where(c.clause), 0);
    // Asserted rather than expected, because the loop below indexes the conditions by the expected
    // count.
    ASSERT_EQ(t.program()->condition_count, static_cast<int>(c.ops.size()));
    for (size_t i = 0; i < c.ops.size(); ++i) EXPECT_EQ(t.program()->conditions[i].op, c.ops[i]);
  }
}

// X is written once in the clause but must be the left side of both conditions, with 1 as the
// bound of the first and 9 as that of the second.
TEST(WhereParse, BetweenComparesOneColumnWithBothBounds) {
  WhereTable t(columns());
  ASSERT_EQ(t.where("WHERE X BETWEEN 1 AND 9"), 0);
  const WhereProgram* p = t.program();
  const WhereOperand* first = where_operand(p, p->conditions[0].left);
  const WhereOperand* second = where_operand(p, p->conditions[1].left);
  EXPECT_EQ(first->column, second->column);
  int32_t low = 0, high = 0;
  std::memcpy(&low, where_operand(p, p->conditions[0].right)->value, 4);
  std::memcpy(&high, where_operand(p, p->conditions[1].right)->value, 4);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 9);
}

struct StatusCase {
  // A std::string because some cases are put together at run time from repeated parentheses; a
  // plain pointer would outlive the temporary text.
  std::string clause;
  int status;
};

// The status tells where reading stopped. WHERE AND A = 1 gives 302 because AND stands where a
// column name is expected and is looked up as one. Nineteen nested parentheses compile and twenty
// give 322. Null is accepted with = and <>, but with GT, CONTAINS or BETWEEN it gives 328. The
// cases with status 0 at the end mark the accepted side of these limits.
TEST(WhereParse, EveryErrorHasItsStatus) {
  const StatusCase cases[] = {
      {"A = 1", 301},
      {"", 301},
      {"WHEREVER A = 1", 301},
      {"WHERE CURRENT OF X", 321},
      {"WHERE cur of", 321},
      {"WHERE (A = 1)(B = 2)", 323},
      {"WHERE A = 1 B = 2", 309},
      {"WHERE A = 1 (B = 2)", 309},
      {"WHERE (A = 1", 324},
      {"WHERE A = 1 )", 324},
      {"WHERE A (B = 1)", 324},
      {"WHERE A =", 325},
      {"WHERE X BETWEEN 1 AND", 325},
      {"WHERE A", 321},
      {"WHERE A AND B = 1", 321},
      {"WHERE AND A = 1", 302},
      {"WHERE A = 1 AND", 321},
      {"WHERE A = 1 NOT B = 2", 321},
      {"WHERE (A = 1) NOT B = 2", 321},
      {"WHERE NOT", 321},
      {"WHERE ()", 321},
      {"WHERE (A = 1 AND)", 321},
      {"WHERE A NOT B = 1", 321},
      {"WHERE NAME IS", 321},
      {"WHERE NAME IS FOO", 321},
      {"WHERE X BETWEEN 1 OR 9", 321},
      {"WHERE NOSUCH = 1", 302},
      {"WHERE ABCDEFGHI = 1", 302},
      {"WHERE A EQA 5", 321},
      {"WHERE A EQA NOSUCH", 321},
      {"WHERE .NOSUCH EXISTS", 302},
      {"WHERE .#PI = 1", 321},
      {"WHERE NAME GT SM*", 311},
      {"WHERE NAME LT S?", 311},
      {"WHERE A = 1*", 311},
      {"WHERE A CONTAINS 1", 311},
      {"WHERE R CONTAINS 1", 311},
      {"WHERE A = ABC", 327},
      {"WHERE A = 1.5", 327},
      {"WHERE A = 2147483647", 327},
      {"WHERE DT = 2/30/88", 327},
      {"WHERE DT = 2/*/88/1", 327},
      {"WHERE AGE EQA NAME", 327},
      {"WHERE NAME EQA NT", 327},
      {"WHERE A GT -0-", 328},
      {"WHERE NAME CONTAINS -0-", 328},
      {"WHERE A LT \"\"", 328},
      {"WHERE NAME LIKE -0-", 328},
      {"WHERE X BETWEEN -0- AND 5", 328},
      {"WHERE COUNT LIKE 2", 326},
      {"WHERE COUNT BETWEEN 1 AND 3", 326},
      {"WHERE LIMIT LIKE 2", 326},
      {"WHERE COUNT GT LAST", 326},
      {"WHERE COUNT = LAST AND COUNT = 2", 326},
      {"WHERE COUNT = 2 AND COUNT = LAST", 326},
      {"WHERE COUNT EXISTS", 326},
      {"WHERE COUNT = X", 326},
      {"WHERE COUNT CONTAINS 1", 326},
      {"WHERE COUNT EQA A", 326},
      {"WHERE LIMIT GT 5", 326},
      {"WHERE LIMIT = X", 326},
      {"WHERE LIMIT = -0-", 326},
      {"WHERE LIMIT = -2", 326},
      {"WHERE NAME IN SMITH", 335},
      {"WHERE NAME IN (SMITH)", 330},
      {"WHERE " + std::string(19, '(') + "A = 1" + std::string(19, ')'), 0},
      {"WHERE " + std::string(20, '(') + "A = 1" + std::string(20, ')'), 322},
      {"WHERE A = 1", 0},
      {"WHERE NAME = -0-", 0},
      {"WHERE NAME <> -0-", 0},
      {"WHERE NAME EQ SM*", 0},
      {"WHERE NAME LIKE SM*", 0},
      {"WHERE DT LIKE */25/*", 0},
      {"WHERE A LIKE 5", 0},
      {"WHERE NAME NE \"S?\"", 0},
      {"WHERE DT = */25/*", 0},
      {"WHERE .#PI EXISTS", 0},
      {"WHERE COUNT = LAST", 0},
      {"WHERE A = 1 AND = 2 = 3", 302},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.clause);
    WhereTable t(columns());
    EXPECT_EQ(t.where(c.clause), c.status);
    if (c.status != 0) {
      EXPECT_EQ(t.program(), nullptr) << "a failed clause stays attached";
    }
  }
}

// The row has A = 2, so the first clause rejects it. After the failed compile the same row is
// accepted, which shows that the old clause is gone and not still in use.
TEST(WhereParse, FailedClauseLeavesNoSelectionAndReplacesTheOldOne) {
  WhereTable t(columns());
  t.set("A", "2");
  ASSERT_EQ(t.where("WHERE A = 1"), 0);
  EXPECT_FALSE(t.passes());
  EXPECT_EQ(t.where("WHERE A = ABC"), 327);
  EXPECT_EQ(t.program(), nullptr);
  EXPECT_EQ(t.accepts(), 1) << "without a selection every row is handed out";
}

// Short clauses share a minimum of 234 bytes, so lengths 0 and 20 give the same size. For 123
// characters the size is 12 * 36 + 54 = 486.
TEST(WhereParse, ProgramRoomRunsOutWhereItsSizeSays) {
  EXPECT_EQ(where_program_bytes(20), 234);
  EXPECT_EQ(where_program_bytes(0), 234);
  EXPECT_EQ(where_program_bytes(123), 12 * 36 + 54);
  // Each further "AND A = 1" needs a cell, a condition, two operands and an AND cell (40 bytes)
  // but brings only 10 characters (36 bytes) of room, so a long enough chain must fail.
  bool saw_fit = false, saw_full = false;
  for (int n = 1; n <= 40; ++n) {
    std::string clause = "WHERE A = 1";
    for (int i = 1; i < n; ++i) clause += " AND A = 1";
    int room = where_program_bytes(static_cast<int>(clause.size())) - kWhereHeaderBytes;
    // A condition takes a cell of 4 bytes, a record of 8 and two operands of 12, together 36, and
    // n conditions need n - 1 AND cells of 4. Four conditions come to 4 * 36 + 3 * 4 = 156 bytes,
    // which fits even the 188 that an empty clause gets. An exact fit still succeeds.
    int need = n * (4 + 8 + 2 * 12) + (n - 1) * 4;
    SCOPED_TRACE(n);
    WhereTable t(columns());
    EXPECT_EQ(t.where(clause), need <= room ? 0 : 320);
    (need <= room ? saw_fit : saw_full) = true;
  }
  // Both outcomes must occur, otherwise the range of n would not cross the limit and the formula
  // would be tested on one side only.
  EXPECT_TRUE(saw_fit);
  EXPECT_TRUE(saw_full);
}

// The three kinds of entry draw on one budget: 15 operands of 12 bytes and one condition of 8 use
// up 188. A refused request changes no count. Giving back one operand frees 12 bytes, exactly the
// room for three cells of 4.
TEST(WhereParse, GrowWhereKeepsTheByteBudget) {
  WhereTable t(columns());
  WhereProgram* p = new_where(t.cursor(), 0);   // 234 - 46 = 188 bytes of room
  EXPECT_EQ(grow_where(p, kWhereOperands, 15), 1);   // 180
  EXPECT_EQ(grow_where(p, kWhereConditions, 1), 1);  // 188
  EXPECT_EQ(grow_where(p, kWhereCells, 1), 0);
  EXPECT_EQ(p->cell_count, 0);
  EXPECT_EQ(grow_where(p, kWhereOperands, -1), 1);
  EXPECT_EQ(grow_where(p, kWhereCells, 3), 1);
  EXPECT_EQ(p->operand_count, 14);
  // This program came straight from new_where and not through where(), so the test releases it
  // itself.
  free_where(p);
}

struct TokenCase {
  const char* text;
  std::vector<std::string> tokens;
};

// An = splits a word, but <=, >= and <> do not, so A<=1 remains one token and needs blanks to be
// read as a comparison. NOT( keeps its parenthesis while IN( is split. Quotes hold blanks together
// and remain part of the token, doubled ones included, and an unclosed quote runs to the end of
// the text.
TEST(WhereTokens, TextsSplitIntoTokens) {
  const TokenCase cases[] = {
      {"A=1", {"A", "=", "1"}},
      {"A<=1 B>=2 C<>3", {"A<=1", "B>=2", "C<>3"}},
      {"NOT(A = 1)", {"NOT(", "A", "=", "1", ")"}},
      {"((A", {"(", "(", "A"}},
      {"NAME IN(X Y)", {"NAME", "IN", "(", "X", "Y", ")"}},
      {"\"A \"\"B\"\" C\" D", {"\"A \"\"B\"\" C\"", "D"}},
      {"\"open end", {"\"open end"}},
      {" ,A,, B ", {"A", "B"}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    const char* pos = c.text;
    int remaining = static_cast<int>(std::strlen(c.text));
    std::vector<std::string> got;
    for (;;) {
      // The call moves pos and remaining past the token it returns. A token of length 0 means the
      // text is used up, and it is the only way out of the loop.
      WhereToken t = next_where_token(&pos, &remaining, where_chars(nullptr));
      if (t.length == 0) break;
      got.emplace_back(t.start, static_cast<size_t>(t.length));
    }
    EXPECT_EQ(got, c.tokens);
  }
}

struct ClassCase {
  const char* token;
  int code;
};

// Some keywords may be shortened or run on, as EXI and CONTAINSX show, but AND, OR, NOT and IN
// must match whole, so ORDER, NOTE and INT stay words. A comparison ending in A has the negative
// of the plain code, which marks a column on the right side. Quotes turn a keyword into an
// ordinary word.
TEST(WhereTokens, KeywordsAreRecognised) {
  const ClassCase cases[] = {
      {"AND", kTokAnd},       {"and", kTokAnd},         {"OR", kTokOr},
      {"ORDER", kTokWord},    {"NOT", kTokNot},         {"NOTE", kTokWord},
      {"EXI", kTokExists},    {"FAILS", kTokFails},     {"CONTAINS", kTokContains},
      {"CONTAINSX", kTokContains}, {"SOUNDS-LIKE", kTokSoundsLike}, {"IN", kTokIn},
      {"INT", kTokWord},      {"BETWEEN", kTokBetween}, {"LIKE", kTokLike},
      {"IS", kTokIs},         {"(", kTokOpen},          {")", kTokClose},
      {"=", kTokEq},          {"EQ", kTokEq},           {"ne", kTokNe},
      {"<>", kTokNe},         {">", kTokGt},            {">=", kTokGe},
      {"<", kTokLt},          {"<=", kTokLe},           {"EQA", -kTokEq},
      {"LEA", -kTokLe},       {">=A", -kTokGe},         {"A", kTokWord},
      {"EQX", kTokWord},      {"AGE", kTokWord},        {"\"AND\"", kTokWord},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(classify_token(c.token, static_cast<int>(std::strlen(c.token))), c.code);
  }
}

}  // namespace

namespace {

// Clauses made of random pieces of the language (keywords, parentheses, quotes, names, values,
// wildcards) compile or fail with a WHERE status, and a compiled one evaluates, without reading
// outside the text, the program or the row.
TEST(WhereParse, RandomTokenSoupNeverBreaksTheParser) {
  // The pieces include a lone quote, which swallows what follows it, and parts such as NOT( and X(
  // that already carry a parenthesis.
  const char* pieces[] = {"(", ")", "NOT", "AND", "OR", "=", "EQA", "GT", "<=", "<>", "BETWEEN",
                          "LIKE", "IS", "NULL", "IN", "CONTAINS", "SOUNDS-LIKE", "EXISTS", "A",
                          "NAME", "DT", "R", "NT", "1", "-0-", "\"", "\"x y\"", "S*", "*/2/*",
                          "COUNT", "LIMIT", "LAST", ".#PI", ",", "NOT(", "X(", "12:*", "?"};
  std::mt19937 rng(7);
  std::uniform_int_distribution<size_t> pick(0, sizeof pieces / sizeof pieces[0] - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string clause = "WHERE";
    int n = 1 + static_cast<int>(rng() % 12);
    // About one piece in four is joined on without a blank, so that words run together, even with
    // WHERE itself.
    for (int i = 0; i < n; ++i) clause += std::string(rng() % 4 ? " " : "") + pieces[pick(rng)];
    SCOPED_TRACE(clause);
    WhereTable t(columns());
    t.set("A", "1");
    t.set("NAME", "Smith");
    int status = t.where(clause);
    EXPECT_TRUE(status == 0 || (status >= 300 && status <= 337)) << status;
    // The answer is not checked, since a random clause has no expected one; the call only has to
    // come back.
    if (status == 0) t.passes();
  }
}

TEST(WhereParse, LongClausesAreBoundedByTheirRoomOnly) {
  std::string clause = "WHERE A = 1";
  // Ten blanks are added to each condition. A step has 19 characters, worth about 68 bytes of room
  // at 36 bytes per 10 characters, against the 40 bytes it needs.
  for (int i = 0; i < 5000; ++i) clause += " OR A = " + std::to_string(i % 10) + "          ";
  WhereTable t(columns());
  t.set("A", "7");
  ASSERT_EQ(t.where(clause), 0);
  EXPECT_EQ(t.program()->condition_count, 5001);
  EXPECT_TRUE(t.passes());
  // A value far longer than the column still compiles. NAME is null in this row, so the equality
  // fails.
  EXPECT_EQ(t.where("WHERE NAME = \"" + std::string(100000, 'x') + "\""), 0);
  EXPECT_FALSE(t.passes());
}

}  // namespace
