// tests/query/where_count_limit_test.cpp: COUNT and LIMIT over a run of rows, and the
// conditions a clause depends on (the list the index choice starts from), checked against
// evaluation over random clauses.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dblib/query/where_candidates.h"
#include "tests/query/where_fixture.h"

using namespace dblib;

namespace {

// Checks COUNT and LIMIT by giving a WhereTable one value of A after another and comparing the
// accepted row numbers with lists worked out by hand. The candidate tests turn to the compiled
// clause: they compare the condition numbers and operand flags where_candidates reports, and a
// random test evaluates clauses over all 27 combinations of small A, B and C values. The tests
// share one set of three INTEGER columns. where() has to come first, because the verdicts and the
// program both belong to the clause it sets.
std::vector<ColumnSpec> columns() {
  return {{"A", kTypeInteger, 0}, {"B", kTypeInteger, 0}, {"C", kTypeInteger, 0}};
}

// Feeds rows with A = values[i] to the cursor's selection the way Vqnextrow does; returns the
// one-based numbers of the rows handed out, up to the end the selection announces.
std::vector<int> selected(WhereTable& t, const std::vector<int>& values) {
  std::vector<int> out;
  for (size_t i = 0; i < values.size(); ++i) {
    t.set("A", std::to_string(values[i]));
    // The verdict is 1 for a selected row, 0 for a row passed over and negative once the selection
    // has ended; values behind the end are not fed in.
    int verdict = t.accepts();
    if (verdict < 0) break;
    if (verdict == 1) out.push_back(static_cast<int>(i + 1));
  }
  return out;
}

struct RunCase {
  const char* clause;
  std::vector<int> rows;
};

TEST(CountLimit, SelectRowsByTheirPlace) {
  const std::vector<int> a = {1, 1, 0, 1, 1};   // table row count is 5
  // COUNT numbers only rows for which the conditions ANDed before it hold. With A = 1 AND COUNT =
  // 3, row 3 has A = 0 and takes no number, so row 4 is the third. LIMIT ends the run even when a
  // later row would match: A = 0 OR LIM = 1 accepts row 1 and never gets to row 3. Of two ANDed
  // limits the smaller one decides.
  const RunCase cases[] = {
      {"WHERE COUNT LE 2", {1, 2}},
      {"WHERE COUNT GT 2", {3, 4, 5}},
      {"WHERE COUNT EQ 3", {3}},
      {"WHERE COUNT NE 3", {1, 2, 4, 5}},
      {"WHERE COUNT = LAST", {5}},
      {"WHERE COU = L", {5}},
      {"WHERE A = 1 AND COUNT LE 2", {1, 2}},
      {"WHERE A = 1 AND COUNT GE 3", {4, 5}},
      {"WHERE A = 1 AND COUNT = 3", {4}},
      {"WHERE COUNT GE 2 AND COUNT LE 3", {2, 3}},
      {"WHERE COUNT = 1 OR A = 0", {1, 3}},
      {"WHERE LIMIT = 2", {1, 2}},
      {"WHERE LIMIT = 9", {1, 2, 3, 4, 5}},
      {"WHERE LIMIT = 0", {}},
      {"WHERE LIMIT = 3 AND LIMIT = 2", {1, 2}},
      {"WHERE LIMIT = 2 AND LIMIT = 0", {}},
      {"WHERE A = 1 AND LIMIT = 3", {1, 2, 4}},
      {"WHERE A = 0 OR LIM = 1", {1}},
      {"WHERE COUNT GT 1 AND LIMIT = 2", {2, 3}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.clause);
    WhereTable t(columns());
    ASSERT_EQ(t.where(c.clause), 0);
    EXPECT_EQ(selected(t, a), c.rows);
  }
}

TEST(CountLimit, LimitEndsTheSelectionAndCountsMatchedRows) {
  WhereTable t(columns());
  ASSERT_EQ(t.where("WHERE A = 1 AND LIMIT = 2"), 0);
  t.set("A", "1");
  EXPECT_EQ(t.accepts(), 1);
  t.set("A", "0");
  EXPECT_EQ(t.accepts(), 0);
  t.set("A", "1");
  EXPECT_EQ(t.accepts(), 1);
  // Two rows are selected by now, so the limit is used up: the verdict is -1 although A is still
  // 1, and asking again does not change it.
  EXPECT_EQ(t.accepts(), -1);
  EXPECT_EQ(t.accepts(), -1);
  EXPECT_EQ(t.cursor()->matched, 2);
  // A new clause starts counting afresh.
  ASSERT_EQ(t.where("WHERE COUNT = 1"), 0);
  // A COUNT that no longer matches rejects the row with 0; unlike LIMIT it does not end the
  // selection.
  EXPECT_EQ(t.accepts(), 1);
  EXPECT_EQ(t.accepts(), 0);
}

std::string candidates_of(WhereTable& t) {
  WhereCandidate out[kMaxWhereCandidates];
  // Results keep array order, with ! behind a negated condition, so NOT (A = 1 OR B = 2) becomes
  // "1! 2!".
  int n = where_candidates(t.program(), out, kMaxWhereCandidates);
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (!s.empty()) s += ' ';
    s += std::to_string(out[i].condition) + (out[i].negated ? "!" : "");
  }
  return s;
}

TEST(WhereCandidates, ConditionsTheClauseNeeds) {
  // A condition is listed only if the clause cannot be true without it. AND and OR bind left to
  // right, so 1 AND 2 OR 3 means (1 AND 2) OR 3 and needs none of them. BETWEEN makes two
  // conditions. COUNT and LIMIT use up a number without being listed, which is why A = 1 behind
  // COUNT is 2.
  const struct { const char* clause; const char* candidates; } cases[] = {
      {"WHERE A = 1", "1"},
      {"WHERE A = 1 AND B = 2", "1 2"},
      {"WHERE A = 1 OR B = 2", ""},
      {"WHERE A = 1 AND (B = 2 OR C = 3)", "1"},
      {"WHERE (A = 1 OR B = 2) AND C = 3", "3"},
      {"WHERE A = 1 AND B = 2 OR C = 3", ""},
      {"WHERE NOT A = 1", "1!"},
      {"WHERE NOT (A = 1 OR B = 2)", "1! 2!"},
      {"WHERE NOT (A = 1 AND B = 2)", ""},
      {"WHERE NOT (NOT A = 1 AND B = 2 OR C = 3)", "3!"},
      {"WHERE A BETWEEN 1 AND 5", "1 2"},
      {"WHERE COUNT LE 2 AND A = 1 AND LIMIT = 4", "2"},
      {"WHERE", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    WhereTable t(columns());
    ASSERT_EQ(t.where(c.clause), 0);
    EXPECT_EQ(candidates_of(t), c.candidates);
  }
}

TEST(WhereCandidates, MarkWhichOperandsAreValues) {
  WhereTable t(columns());
  ASSERT_EQ(t.where("WHERE A = 1 AND B EQA C AND C EXISTS AND .#PI EXISTS"), 0);
  WhereCandidate out[kMaxWhereCandidates];
  ASSERT_EQ(where_candidates(t.program(), out, kMaxWhereCandidates), 4);
  // The entries follow the clause: a literal on the right, a column on the right, no right operand
  // at all, and a system variable on the left, which counts as a value.
  EXPECT_EQ(out[0].right_is_value, 1);
  EXPECT_EQ(out[0].left_is_value, 0);
  EXPECT_EQ(out[1].right_is_value, 0);
  EXPECT_EQ(out[2].right, nullptr);
  EXPECT_EQ(out[3].left_is_value, 1);
  // With room for two, the result is the number stored, not the four that exist.
  EXPECT_EQ(where_candidates(t.program(), out, 2), 2);
}

TEST(WhereCandidates, AtMostTwentyInClauseOrder) {
  std::string clause = "WHERE A = 0";
  for (int i = 1; i < 25; ++i) clause += " AND A = " + std::to_string(i);
  clause += std::string(200, ' ');   // room: short conditions alone would run out of it
  WhereTable t(columns());
  ASSERT_EQ(t.where(clause), 0);
  WhereCandidate out[kMaxWhereCandidates];
  // All 25 conditions are needed, so the list is cut at 20 and keeps the earliest ones.
  ASSERT_EQ(where_candidates(t.program(), out, kMaxWhereCandidates), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(out[i].condition, i + 1);
}

// A random clause of comparisons on A, B and C with AND, OR, NOT and parentheses.
std::string random_clause(std::mt19937& rng, int depth) {
  std::uniform_int_distribution<int> pick(0, 9);
  std::string s;
  int items = 1 + pick(rng) % 3;
  for (int i = 0; i < items; ++i) {
    if (i > 0) s += pick(rng) < 5 ? " AND " : " OR ";
    if (pick(rng) < 3) s += "NOT ";
    // Parentheses open only below depth 3, which bounds the recursion.
    if (depth < 3 && pick(rng) < 3) {
      s += "(" + random_clause(rng, depth + 1) + ")";
    } else {
      static const char* names[] = {"A", "B", "C"};
      static const char* ops[] = {"=", "NE", "GT", "LE"};
      s += std::string(names[pick(rng) % 3]) + " " + ops[pick(rng) % 4] + " " +
           std::to_string(pick(rng) % 3);
    }
  }
  return s;
}

TEST(WhereCandidates, EveryCandidateHoldsWheneverTheClauseDoes) {
  std::mt19937 rng(20240607);
  for (int round = 0; round < 300; ++round) {
    std::string clause = "WHERE " + random_clause(rng, 0);
    SCOPED_TRACE(clause);
    clause += std::string(clause.size() * 2, ' ');   // room for short conditions
    WhereTable t(columns());
    ASSERT_EQ(t.where(clause), 0);
    WhereCandidate out[kMaxWhereCandidates];
    int n = where_candidates(t.program(), out, kMaxWhereCandidates);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        for (int c = 0; c < 3; ++c) {
          t.set("A", std::to_string(a));
          t.set("B", std::to_string(b));
          t.set("C", std::to_string(c));
          // The general evaluation leaves every condition's result.
          if (eval_general(t.program(), t.row().data(), static_cast<int>(t.row().size())) != 1) continue;
          for (int i = 0; i < n; ++i) {
            int result = where_condition(t.program(), out[i].condition)->result;
            EXPECT_EQ(result, out[i].negated ? -1 : 1) << "condition " << out[i].condition;
          }
        }
  }
}

}  // namespace
