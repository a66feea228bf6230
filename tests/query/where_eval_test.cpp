// tests/query/where_eval_test.cpp: deciding compiled clauses for rows: every type with and
// without nulls, the compare tolerance, the case rule, wildcards and CONTAINS, date and time
// patterns, SOUNDS-LIKE, column-to-column forms and the precedence of AND and OR; and the
// matching routines on their own.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

#include "dblib/query/date_patterns.h"
#include "dblib/query/soundex.h"
#include "dblib/query/wildcards.h"
#include "tests/query/where_fixture.h"

using namespace dblib;

namespace {

// Decides rows against compiled clauses on a small table held in memory and compares the answers
// with expected ones. Fixed cases go through run_cases, which builds a new WhereTable per case;
// tests that change settings or cut the row short drive the table themselves. Two tests with
// random rows decide a row by the plan and again with plan_state at -1, and demand equal answers.
// lib_settings is shared by the whole process and reset by Vqstart in the WhereTable constructor,
// so a setting must be changed after the table is built. The last three tests call the matching
// routines directly.
std::vector<ColumnSpec> columns() {
  // The order matters: ValuesOutsideTheRowReadAsNull takes the note column as columns[9], counted
  // from 0, so a column added or moved in front of NT would make that test work on another
  // column's slot.
  return {{"A", kTypeInteger, 0}, {"B", kTypeInteger, 0}, {"C", kTypeInteger, 0},
          {"NAME", kTypeText, 10}, {"R", kTypeReal, 0},   {"D", kTypeDouble, 0},
          {"DT", kTypeDate, 0},    {"TM", kTypeTime, 0},  {"M", kTypeDollar, 0},
          {"NT", kTypeNote, 0},    {"N2", kTypeText, 10}};
}

using Row = std::map<std::string, std::string>;   // column -> text; absent columns are null

struct EvalCase {
  const char* clause;
  Row row;
  // Compared with WhereTable::passes(), which is true when eval_row returns 1 and false for any
  // other result.
  bool passes;
};

// Compiles and decides one clause per case on a table of its own, so neither values nor settings
// carry over from one case to the next. The kind goes to the table because it governs how text
// becomes a stored value, which lets the same kind of case run on both database kinds.
void run_cases(const std::vector<EvalCase>& cases, int kind = kDbKindVqf) {
  for (const EvalCase& c : cases) {
    std::string trace = c.clause;
    for (const auto& [k, v] : c.row) trace += " | " + k + "=" + v;
    SCOPED_TRACE(trace);
    WhereTable t(columns(), kind);
    for (const auto& [column, text] : c.row) t.set(column.c_str(), text);
    // A failed compile leaves no program to evaluate, so the assertion leaves run_cases at once
    // and the later cases of that list do not run.
    ASSERT_EQ(t.where(c.clause), 0);
    EXPECT_EQ(t.passes(), c.passes);
  }
}

// A null differs from a value, so NE passes and = fails, and the ordering operators, CONTAINS and
// wildcard patterns fail on it. Two nulls are equal: A EQA B passes when both are null and fails
// when one is. Zero is an ordinary value, so A = -0- fails for a stored 0 and A NE -0- passes.
TEST(WhereEval, NullsFollowTheNullRules) {
  run_cases({
      {"WHERE NAME = -0-", {}, true},
      {"WHERE NAME <> SMITH", {}, true},
      {"WHERE NAME = SMITH", {}, false},
      {"WHERE NAME GT A", {}, false},
      {"WHERE NAME LT A", {}, false},
      {"WHERE NAME EXISTS", {}, false},
      {"WHERE NAME FAILS", {}, true},
      {"WHERE NAME IS NULL", {}, true},
      {"WHERE NAME IS NOT NULL", {{"NAME", "Smith"}}, true},
      // A value column never equals the null value.
      {"WHERE NAME = -0-", {{"NAME", "Smith"}}, false},
      {"WHERE NAME <> -0-", {{"NAME", "Smith"}}, true},
      {"WHERE A = -0-", {}, true},
      {"WHERE A = -0-", {{"A", "0"}}, false},
      {"WHERE A NE -0-", {{"A", "0"}}, true},
      {"WHERE A NE -0-", {}, false},
      {"WHERE A = 0", {}, false},
      {"WHERE A NE 0", {}, true},
      {"WHERE A GE 0", {}, false},
      {"WHERE A EQA B", {{"A", "1"}}, false},
      {"WHERE A EQA B", {}, true},
      {"WHERE NAME CONTAINS mi", {}, false},
      {"WHERE NAME = S*", {}, false},
      {"WHERE DT = */25/*", {}, false},
      {"WHERE .#PI EXISTS", {}, true},
  });
}

// The first list runs with the tolerance at zero, where 1.005 is not equal to 1.0. M GT 10000 with
// 9999.99 tells a comparison by amount from one by characters, since as text 9999.99 would sort
// higher. The INTEGER cases go up to 2147483646, because 2147483647 is refused as a value when the
// clause is compiled.
TEST(WhereEval, NumbersCompareByTypeWithTolerance) {
  run_cases({
      {"WHERE A = 5", {{"A", "5"}}, true},
      {"WHERE A GT -3", {{"A", "-2"}}, true},
      {"WHERE A LT -3", {{"A", "-2"}}, false},
      {"WHERE A LE 2147483646", {{"A", "2147483646"}}, true},
      {"WHERE A GT -2147483647", {{"A", "-2147483647"}}, false},
      {"WHERE R = 1.0", {{"R", "1.0"}}, true},
      {"WHERE R = 1.0", {{"R", "1.005"}}, false},
      {"WHERE D LT 2.5", {{"D", "2.25"}}, true},
      {"WHERE D = 2.25", {{"D", "2.2500001"}}, false},
      {"WHERE M = 1234.56", {{"M", "$1,234.56"}}, true},
      {"WHERE M GT 99.99", {{"M", "100"}}, true},
      {"WHERE M GT 10000", {{"M", "9999.99"}}, false},
      {"WHERE M LT 0.01", {{"M", "-12.50"}}, true},
      {"WHERE M GT -12.51", {{"M", "-12.50"}}, true},
      {"WHERE M LT 100000000", {{"M", "99999999.99"}}, true},
  });
  WhereTable t(columns());
  lib_settings.compare_tolerance = 0.01;   // Vqstart() in the fixture reset it
  // With 0.01 allowed, 1.005 lies 0.005 from 1.0 and counts as equal, so = passes and GT fails. In
  // the same way 0.995 satisfies GE although it is smaller. 1.02 lies 0.02 away, so = fails and NE
  // passes.
  struct { const char* value; const char* clause; bool passes; } cases[] = {
      {"1.005", "WHERE R = 1.0", true},   {"1.02", "WHERE R = 1.0", false},
      {"0.995", "WHERE R GE 1.0", true},  {"1.005", "WHERE R GT 1.0", false},
      {"1.005", "WHERE D = 1.0", true},   {"1.02", "WHERE D NE 1.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.clause) + " with " + c.value);
    // Both columns get the value because a clause names either R or D, and one table serves all
    // the cases. Each where() call replaces the clause compiled before it.
    t.set("R", c.value);
    t.set("D", c.value);
    ASSERT_EQ(t.where(c.clause), 0);
    EXPECT_EQ(t.passes(), c.passes);
  }
  lib_settings.compare_tolerance = 0.0;
}

// Blanks at the end of a text do not count, but a blank at the start does, so " Smith" is not
// Smith. When one text is the beginning of the other the shorter sorts first: Smith is less than
// SMITHS, and "likes tea" is greater than LIKES. A doubled quote inside a quoted value stands for
// one quote.
TEST(WhereEval, TextsFollowTheCaseRuleAndIgnoreTrailingBlanks) {
  const std::vector<EvalCase> blind = {
      {"WHERE NAME = \"SMITH   \"", {{"NAME", "Smith"}}, true},
      {"WHERE NAME = smith", {{"NAME", "Smith"}}, true},
      {"WHERE NAME LT SMITHS", {{"NAME", "Smith"}}, true},
      {"WHERE NAME GT JONES", {{"NAME", "Smith"}}, true},
      {"WHERE NAME = \" Smith\"", {{"NAME", "Smith"}}, false},
      {"WHERE NAME = \"O\"\"Hara\"", {{"NAME", "O\"Hara"}}, true},
      {"WHERE NAME EQA N2", {{"NAME", "abc"}, {"N2", "ABC"}}, true},
      {"WHERE NAME LTA N2", {{"NAME", "abc"}, {"N2", "ABD"}}, true},
      {"WHERE NT = \"likes tea\"", {{"NT", "Likes Tea"}}, true},
      {"WHERE NT GT LIKES", {{"NT", "likes tea"}}, true},
  };
  run_cases(blind);
  WhereTable t(columns());
  // The handle has its own copy of the settings, filled by default_db_settings when the table was
  // built, so the flag is set both there and in lib_settings.
  t.db()->settings.option_flags[0] = 1;
  lib_settings.option_flags[0] = 1;
  t.set("NAME", "Smith");
  // With case counting, SMITH no longer equals Smith, while the blanks at the end are still
  // ignored, as the next clause shows. The rule reaches CONTAINS and wildcards too: S*H fails on
  // the final h and S*h passes.
  ASSERT_EQ(t.where("WHERE NAME = \"SMITH   \""), 0);
  EXPECT_FALSE(t.passes());
  ASSERT_EQ(t.where("WHERE NAME = \"Smith   \""), 0);
  EXPECT_TRUE(t.passes());
  ASSERT_EQ(t.where("WHERE NAME CONTAINS MIT"), 0);
  EXPECT_FALSE(t.passes());
  ASSERT_EQ(t.where("WHERE NAME = S*H"), 0);
  EXPECT_FALSE(t.passes());
  ASSERT_EQ(t.where("WHERE NAME = S*h"), 0);
  EXPECT_TRUE(t.passes());
  // The flag would outlive this table. The Wildcards test neither builds a table nor calls
  // Vqstart, and it expects S*H to match Smith.
  lib_settings.option_flags[0] = 0;
}

// With = a pattern has to cover the whole value: S?ITH takes exactly one character for the ?, so
// Smiths fails, and S*H accepts Sh because a star may stand for nothing. *E*E*E* fails on HERDER,
// which has two E's. CONTAINS looks for its pattern anywhere, so m?t is found inside Smith.
TEST(WhereEval, WildcardsAndContains) {
  run_cases({
      {"WHERE NAME = S?ITH", {{"NAME", "Smith"}}, true},
      {"WHERE NAME = S?ITH", {{"NAME", "Smiths"}}, false},
      {"WHERE NAME = S*H", {{"NAME", "Smith"}}, true},
      {"WHERE NAME = S*H", {{"NAME", "Sh"}}, true},
      {"WHERE NAME = S*H", {{"NAME", "Shop"}}, false},
      {"WHERE NAME LIKE *ER", {{"NAME", "HERDER"}}, true},
      {"WHERE NAME = *E*E*", {{"NAME", "HERDER"}}, true},
      {"WHERE NAME = *E*E*E*", {{"NAME", "HERDER"}}, false},
      {"WHERE NAME NE S*", {{"NAME", "Jones"}}, true},
      {"WHERE NAME NE S*", {{"NAME", "Smith"}}, false},
      {"WHERE NAME CONTAINS mit", {{"NAME", "Smith"}}, true},
      {"WHERE NAME CONTAINS MIT", {{"NAME", "Smith"}}, true},
      {"WHERE NAME CONTAINS tim", {{"NAME", "Smith"}}, false},
      {"WHERE NAME CONTAINS m?t", {{"NAME", "Smith"}}, true},
      {"WHERE NAME CONTAINS Smith", {{"NAME", "Smith"}}, true},
      {"WHERE NT CONTAINS tea", {{"NT", "likes tea a lot"}}, true},
      {"WHERE NT = *tea", {{"NT", "likes tea"}}, true},
  });
}

TEST(WhereEval, DateAndTimePatterns) {
  run_cases({
      {"WHERE DT = */25/*", {{"DT", "12/25/88"}}, true},
      {"WHERE DT = */25/*", {{"DT", "1/25/90"}}, true},
      {"WHERE DT = */25/*", {{"DT", "12/24/88"}}, false},
      {"WHERE DT = 12/*/88", {{"DT", "12/1/88"}}, true},
      {"WHERE DT = 12/*/88", {{"DT", "12/31/88"}}, true},
      {"WHERE DT = 12/*/88", {{"DT", "11/30/88"}}, false},
      {"WHERE DT = 12/*/88", {{"DT", "12/1/89"}}, false},
      {"WHERE DT NE 12/*/88", {{"DT", "11/30/88"}}, true},
      {"WHERE DT NE 12/*/88", {{"DT", "12/5/88"}}, false},
      {"WHERE DT = DEC/*/*", {{"DT", "12/5/88"}}, true},
      {"WHERE DT = J*/1/88", {{"DT", "7/1/88"}}, true},
      {"WHERE DT GT 1/1/88", {{"DT", "12/25/88"}}, true},
      {"WHERE DT LT 12/31/1899", {{"DT", "12/30/1899"}}, true},
      {"WHERE TM = 10:*:*", {{"TM", "10:30:15"}}, true},
      {"WHERE TM = 10:*:*", {{"TM", "11:30:15"}}, false},
      {"WHERE TM = *:30:?", {{"TM", "11:30:15"}}, true},
      {"WHERE TM GE 10:30PM", {{"TM", "22:30:00"}}, true},
  });
}

// The year has to outweigh the month and the day: 12/31/87 must not be greater than 1/2/88, though
// 12 is more than 1. Likewise 9:59 must be less than 10:00, which a comparison of characters would
// turn round. Patterns must still find the single parts in this form.
TEST(WhereEval, KindTwoDatesAndTimesComparePacked) {
  run_cases(
      {
          {"WHERE DT GT 1/2/88", {{"DT", "12/31/87"}}, false},
          {"WHERE DT GT 1/2/88", {{"DT", "1/3/88"}}, true},
          {"WHERE DT GT 12/31/88", {{"DT", "1/1/89"}}, true},
          {"WHERE DT = 12/*/88", {{"DT", "12/9/88"}}, true},
          {"WHERE DT = */*/89", {{"DT", "12/9/88"}}, false},
          {"WHERE TM LT 10:00", {{"TM", "9:59"}}, true},
          {"WHERE TM GT 9:59:59", {{"TM", "10:00"}}, true},
          {"WHERE TM = 10:*:*", {{"TM", "10:45"}}, true},
      },
      kDbKindVqs);
}

// RUPERT and Robert both have the code R163, as the Soundex test shows. BETWEEN includes its
// bounds, so 9 passes and 10 fails, and NOT BETWEEN turns the joint result of both bounds round. A
// bare WHERE has no condition and passes an empty row.
TEST(WhereEval, SoundsLikeAndPrecedence) {
  run_cases({
      {"WHERE NAME SOUNDS-LIKE RUPERT", {{"NAME", "Robert"}}, true},
      {"WHERE NAME SOUNDS-LIKE ROBIN", {{"NAME", "Robert"}}, false},
      // Equal precedence, left to right: (A = 1 OR B = 2) AND C = 3.
      {"WHERE A = 1 OR B = 2 AND C = 3", {{"A", "1"}, {"B", "0"}, {"C", "0"}}, false},
      {"WHERE A = 1 OR (B = 2 AND C = 3)", {{"A", "1"}, {"B", "0"}, {"C", "0"}}, true},
      {"WHERE A = 1 AND B = 2 OR C = 3", {{"A", "0"}, {"B", "0"}, {"C", "3"}}, true},
      {"WHERE NOT (A = 1 OR B = 2)", {{"A", "0"}, {"B", "0"}}, true},
      {"WHERE A NOT = 1 AND NOT B = 1", {{"A", "0"}, {"B", "0"}}, true},
      {"WHERE A BETWEEN 1 AND 9", {{"A", "9"}}, true},
      {"WHERE A BETWEEN 1 AND 9", {{"A", "10"}}, false},
      {"WHERE A NOT BETWEEN 1 AND 9", {{"A", "0"}}, true},
      {"WHERE A GTA B", {{"A", "2"}, {"B", "1"}}, true},
      {"WHERE A LEA B", {{"A", "2"}, {"B", "1"}}, false},
      {"WHERE", {}, true},
  });
}

TEST(WhereEval, ValuesOutsideTheRowReadAsNull) {
  WhereTable t(columns());
  // The fixture puts the note's text behind the fixed part and stores its position and length in
  // the slot, so the value is read through an offset that a short or damaged row can make point
  // outside.
  t.set("NT", "tea");
  ASSERT_EQ(t.where("WHERE NT EXISTS"), 0);
  EXPECT_TRUE(t.passes());
  // The same row cut short: the note's text and then the note's own slot fall outside it.
  const ColumnDef* nt = &t.db()->columns[9];
  // The slot starts at byte 2 * position - 2 and takes 4 bytes, so this length ends the row
  // exactly behind it: the slot is readable, but no text follows.
  int fixed = 2 * nt->position + 2;
  // One byte is allocated so that data() is a real pointer, while the length handed over is 0.
  std::vector<uint8_t> empty(1, 0);
  EXPECT_EQ(eval_row(t.program(), empty.data(), 0), 0);
  std::vector<uint8_t> row(static_cast<size_t>(fixed), 0);
  // The low byte of the word offset becomes 127. The fixture stores at / 2 + 1, so this stands for
  // byte 2 * (127 - 1) = 252. The high byte stays 0.
  row[static_cast<size_t>(fixed - 4)] = 0x7F;   // note offset far outside the row
  row[static_cast<size_t>(fixed - 2)] = 10;
  EXPECT_EQ(eval_row(t.program(), row.data(), fixed), 0);
}

// A random clause over A, B, C and NAME: comparisons, EXISTS, BETWEEN, IN lists, wildcards and
// LIMIT (a stored cell), joined by AND and OR with NOT and parentheses; sometimes a flat chain
// long enough to be nested deeper than the short-circuit plan takes.
std::string random_clause(std::mt19937& rng, int depth) {
  std::uniform_int_distribution<int> pick(0, 99);
  static const char* items[] = {"A = 1",     "B NE 2",        "C GT 0",           "A LEA B",
                                "B EXISTS",  "C FAILS",       "A BETWEEN 1 AND 2", "B IN (0 2)",
                                "NAME = S*", "NAME NE Jones", "NAME IS NULL",     "LIMIT = 9",
                                "A EQA C",   "C = -0-",       "NAME GE Sh",       "M GT 1.50",
                                "R = 1.5",   "D LT 2",        "DT GT 1/1/90",     "COUNT LE 3"};
  std::string s;
  int count = depth == 0 && pick(rng) < 5 ? 50 : 1 + pick(rng) % 4;
  for (int i = 0; i < count; ++i) {
    if (i > 0) s += pick(rng) < 50 ? " AND " : " OR ";
    if (pick(rng) < 25) s += "NOT ";
    if (depth < 4 && pick(rng) < 30)
      s += "(" + random_clause(rng, depth + 1) + ")";
    else
      s += items[pick(rng) % (sizeof items / sizeof items[0])];
  }
  return s;
}

// The kinds of the steps a program's plan decides it by.
std::set<int> plan_kinds(const WhereProgram* p) {
  std::set<int> kinds;
  if (p->plan_state != kPlanMade || p->plan_start < 0) return kinds;
  if (p->plan_steps[p->plan_start].how == kStepGeneral) return {kStepGeneral};
  for (int32_t i = 0; i < p->cell_count; ++i)
    if (p->cells[i].op == kCellTest || p->cells[i].op == kCellStored) kinds.insert(p->plan_steps[i].how);
  return kinds;
}

// Deciding AND and OR from their left side first must select exactly the rows that testing every
// condition and combining all the results selects, through every kind of plan step.
TEST(WhereEval, ShortCircuitGivesTheFullEvaluationsResult) {
  std::mt19937 rng(424242);
  std::uniform_int_distribution<int> value(0, 3);   // 3: null
  static const char* names[] = {"Smith", "Jones", "Sh"};
  static const char* numbers[] = {"1.5", "0", "2.25"};
  static const char* dates[] = {"12/25/88", "1/1/90", "2/29/2000"};
  std::set<int> kinds;
  for (int round = 0; round < 400; ++round) {
    std::string clause = "WHERE " + random_clause(rng, 0);
    SCOPED_TRACE(clause);
    clause += std::string(clause.size() * 3, ' ');   // room for short conditions
    WhereTable t(columns());
    ASSERT_EQ(t.where(clause), 0);
    for (int r = 0; r < 12; ++r) {
      t.clear_row();
      for (const char* column : {"A", "B", "C"}) {
        int v = value(rng);
        if (v < 3) t.set(column, std::to_string(v));
      }
      if (int v = value(rng); v < 3) t.set("NAME", names[v]);
      for (const char* column : {"M", "R", "D"})
        if (int v = value(rng); v < 3) t.set(column, numbers[v]);
      if (int v = value(rng); v < 3) t.set("DT", dates[v]);
      bool fast = t.passes();
      EXPECT_EQ(eval_general(t.program(), t.row().data(), static_cast<int>(t.row().size())) == 1, fast)
          << "row " << r;
    }
    for (int kind : plan_kinds(t.program())) kinds.insert(kind);
  }
  for (int kind : {kStepGeneral, kStepStored, kStepTest, kStepColumnValue, kStepInt32Range,
                   kStepReal, kStepDouble, kStepTextEqual})
    EXPECT_TRUE(kinds.count(kind)) << "no clause made a step of kind " << kind;
}

// Comparisons of a column with a value are read in place in the row by the column's type; they
// must decide every row as the general comparison does: nulls, rows too short for the value,
// texts with NULs, tabs, trailing blanks and other cases, both case rules and a tolerance; INTEGER
// steps at the ends of the range (every value, no value, NE of the largest).
TEST(WhereEval, InPlaceComparisonsGiveTheGeneralResult) {
  static const char* kOps[] = {"=", "NE", "GT", "GE", "LT", "LE"};
  static const char* kValues[][4] = {
      {"A", "0", "7", "-3"},         {"R", "1.5", "0", "-2.25"}, {"D", "1.5", "0", "-2.25"},
      {"DT", "12/25/88", "1/1/90", "2/29/2000"}, {"TM", "10:30:00", "00:00:00", "23:59:59"},
      {"A", "2147483646", "-2147483647", "8"}, {"A", "-2147483648", "1", "2147483646"}};
  static const char* kTextValues[] = {"smith", "Smith", "SMITHS", "s", "\"a b\"", "\"smith\t\"",
                                      "\"smith \"", "zz"};
  static const char* kTexts[] = {"smith", "SMITH", "Smith", "smith\tx", "smith\t", "smi",
                                 "smiths", "a b", "s", ""};
  std::vector<std::string> clauses;
  for (const char* op : kOps) {
    for (const auto& v : kValues)
      for (int i = 1; i < 4; ++i) clauses.push_back(std::string("WHERE ") + v[0] + " " + op + " " + v[i]);
    for (const char* text : kTextValues) clauses.push_back(std::string("WHERE NAME ") + op + " " + text);
    // A leading INTEGER step that settles the clause, or hands it on to the next condition.
    clauses.push_back(std::string("WHERE A ") + op + " 0 AND NAME EQ smith");
    clauses.push_back(std::string("WHERE A ") + op + " 7 OR NAME NE s");
    clauses.push_back(std::string("WHERE A ") + op + " -3 AND NAME NE Smith OR D GT 0");
  }
  std::mt19937 rng(2323);
  std::uniform_int_distribution<int> pick(0, 999);
  const std::vector<int32_t> ints = {0, 7, -3, 8, 6, -4, INT32_MIN, INT32_MAX};
  const std::vector<double> numbers = {1.5, 1.4, 1.75, 0.0, -0.0, -2.25, 1e30, -1e30};
  for (int sensitive = 0; sensitive < 2; ++sensitive) {
    for (double tolerance : {0.0, 0.3}) {
      for (const std::string& clause : clauses) {
        SCOPED_TRACE(clause + " case " + std::to_string(sensitive) + " tolerance " +
                     std::to_string(tolerance));
        WhereTable t(columns());   // Vqstart() resets the settings
        lib_settings.option_flags[0] = static_cast<int16_t>(sensitive);
        lib_settings.compare_tolerance = tolerance;
        ASSERT_EQ(t.where(clause), 0);
        for (int r = 0; r < 40; ++r) {
          t.clear_row();
          if (pick(rng) < 850) {
            int32_t n = ints[static_cast<size_t>(pick(rng)) % ints.size()];
            for (const char* c : {"A", "DT", "TM"}) put_le32(t.value_bytes(c), n);
            t.set("DT", "12/25/88");
            if (pick(rng) < 500) put_le32(t.value_bytes("DT"), n);
            double x = numbers[static_cast<size_t>(pick(rng)) % numbers.size()];
            float f = static_cast<float>(x);
            std::memcpy(t.value_bytes("R"), &f, 4);
            std::memcpy(t.value_bytes("D"), &x, 8);
            std::string text = kTexts[static_cast<size_t>(pick(rng)) % std::size(kTexts)];
            if (pick(rng) < 300) text += std::string(1, '\0') + "zz";
            text.resize(10, pick(rng) < 500 ? ' ' : '\0');
            std::memcpy(t.value_bytes("NAME"), text.data(), 10);
          }
          int bytes = static_cast<int>(t.row().size());
          if (pick(rng) < 200) bytes = pick(rng) % (bytes + 1);   // a row cut short
          bool in_place = eval_row(t.program(), t.row().data(), bytes) == 1;
          EXPECT_EQ(eval_general(t.program(), t.row().data(), bytes) == 1, in_place) << "row " << r;
        }
      }
    }
  }
  lib_settings.option_flags[0] = 0;
  lib_settings.compare_tolerance = 0.0;
}

struct SoundexCase {
  const char* text;
  const char* code;
};

// The results differ from common Soundex. PFISTER keeps the F as a 1, giving P123, and ASHCRAFT
// counts S and C separately across the H, giving A226. KNIGHT codes like NIGHT, and the G in LONG
// adds nothing. A vowel separates equal letters: BOB has a digit where BB has none. An empty text
// gives a blank and three zeros.
TEST(Soundex, CodesKeepTheirDepartures) {
  const SoundexCase cases[] = {
      {"ROBERT", "R163"},  {"RUPERT", "R163"},  {"KNIGHT", "N300"}, {"PFISTER", "P123"},
      {"robert", "R163"},  {"LLOYD", "L300"},   {"JACKSON", "J250"}, {"NIGHT", "N300"},
      {"KMART", "N630"},   {"ASHCRAFT", "A226"}, {"LONG", "L500"},   {"BB", "B000"},
      {"BOB", "B100"},     {"TAT", "T300"},     {"1AB", "1100"},    {"", " 000"},
      {"WASHINGTON", "W253"},
  };
  for (const SoundexCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Four characters of code and the closing NUL.
    char code[5];
    soundex_code(c.text, static_cast<int>(std::strlen(c.text)), code);
    EXPECT_STREQ(code, c.code);
  }
}

struct WildCase {
  const char* value;
  const char* pattern;
  int op;
  bool matches;
};

// A star must be able to give up its first fit. In HERDER, *ER first meets ER at the second
// letter, which leaves DER over, so the star has to stretch to the last two. a*a*a*a needs at
// least four letters. With kOpGt a star is an ordinary character, so S*H matches just itself.
TEST(Wildcards, StarsBacktrack) {
  const WildCase cases[] = {
      {"HERDER", "*ER", kOpEq, true},   {"HERDER", "H*R*R", kOpEq, true},
      {"HERDER", "H*D", kOpEq, false},  {"abcabd", "*abd", kOpEq, true},
      {"aaaa", "a*a*a*a", kOpEq, true}, {"aaa", "a*a*a*a", kOpEq, false},
      {"Smith  ", "S*H", kOpEq, true},  {"Smith", "S*H  ", kOpEq, true},
      {"", "*", kOpEq, true},           {"", "", kOpEq, true},
      {"x", "", kOpEq, false},          {"", "?", kOpEq, false},
      {"Smith", "", kOpContains, true}, {"Smith", "th", kOpContains, true},
      {"Smith", "S*t", kOpContains, true}, {"Smith", "hS", kOpContains, false},
      {"S*H", "S*H", kOpGt, true},      {"SMITH", "S*H", kOpGt, false},
  };
  for (const WildCase& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " ~ " + c.pattern);
    int r = match_wildcards(c.value, static_cast<int>(std::strlen(c.value)), c.pattern,
                            static_cast<int>(std::strlen(c.pattern)), c.op);
    // match_wildcards returns 0 for a match, so the result must not be used directly as a truth
    // value.
    EXPECT_EQ(r == 0, c.matches);
  }
}

TEST(DatePatterns, ComponentsBecomeFields) {
  Vqstart();
  int16_t f[3];
  EXPECT_EQ(read_date_pattern("*/25/*", 6, kTypeDate, f), 1);
  EXPECT_EQ(f[0], kAnyField);
  EXPECT_EQ(f[1], kAnyField);
  EXPECT_EQ(f[2], 25);
  EXPECT_EQ(read_date_pattern("12/*/1988", 9, kTypeDate, f), 1);
  EXPECT_EQ(f[0], 1988);
  EXPECT_EQ(f[1], 12);
  EXPECT_EQ(f[2], kAnyField);
  EXPECT_EQ(read_date_pattern("12:*:05", 7, kTypeTime, f), 1);
  EXPECT_EQ(f[0], 12);
  EXPECT_EQ(f[1], kAnyField);
  EXPECT_EQ(f[2], 5);
  EXPECT_EQ(read_date_pattern("1/2/88", 6, kTypeDate, f), 0);
  EXPECT_EQ(read_date_pattern("S*", 2, kTypeText, f), 1);
  EXPECT_EQ(read_date_pattern("Smith", 5, kTypeNote, f), 0);
  EXPECT_EQ(read_date_pattern("2/30/*", 6, kTypeDate, f), -1);
  EXPECT_EQ(read_date_pattern("*/*/*/*", 7, kTypeDate, f), -1);
  // With a day-first picture the components are read in its order.
  lib_settings.day_pos = 1;
  lib_settings.month_pos = 2;
  EXPECT_EQ(read_date_pattern("25/*/88", 7, kTypeDate, f), 1);
  EXPECT_EQ(f[2], 25);
  EXPECT_EQ(f[1], kAnyField);
  Vqstart();
}

}  // namespace
