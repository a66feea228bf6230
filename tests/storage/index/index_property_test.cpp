// tests/storage/index/index_property_test.cpp: the index is only an accelerator.
// For random tables (duplicates, nulls, deleted rows, texts that differ in case or trailing
// blanks, two different texts with one key, +0 and -0) and random clauses over them, a database
// that follows its indexes hands out exactly the rows, in the same order and with the same
// statuses, as a copy opened read-only, which walks the row chain.
#include <random>
#include <string>
#include <vector>

#include "dblib/storage/index/index_key.h"
#include "tests/storage/index/index_fixture.h"

using namespace dblib;

namespace {

struct Pools {
  std::vector<std::string> ints, texts, reals, doubles, dates;
};

Pools pools_for(int kind) {
  Pools p;
  p.ints = {"0", "1", "2", "3", "7", "-4", "65", "97", ""};
  const char* twin_a = kind == 1 ? kKind1KeyTwinA : kKind2KeyTwinA;
  const char* twin_b = kind == 1 ? kKind1KeyTwinB : kKind2KeyTwinB;
  p.texts = {"ab", "AB", "\"Ab   \"", "abc", twin_a, twin_b, "stone", "\"\"", "x", ""};
  p.reals = {"0", "hex:00000080", "1.5", "2.5", "-1.5", ""};  // the second is -0
  p.doubles = {"0", "hex:0000000000000080", "1.5", "-2.25", ""};  // the second is -0
  if (kind == 2) p.doubles = p.reals;  // kind 2 has no DOUBLE: X is a second REAL there
  p.dates = {"12/25/88", "1/1/90", "2/29/92", ""};
  return p;
}

std::string pick(std::mt19937& rng, const std::vector<std::string>& from) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

std::string table_text(std::mt19937& rng, int kind, const Pools& p) {
  int entries = std::uniform_int_distribution<int>(3, 8)(rng);
  std::string e = " index " + std::to_string(entries);
  std::string text = "database P kind " + std::to_string(kind) + "\ntable T\n" +
                     "  column N integer" + e + "\n  column S text 6" + e +
                     "\n  column R real" + e + "\n  column D date" + e +
                     "\n  column M integer\n  column X " + (kind == 1 ? "double" : "real") + e + "\n";
  int rows = std::uniform_int_distribution<int>(40, 140)(rng);
  for (int i = 0; i < rows; ++i) {
    bool deleted = std::uniform_int_distribution<int>(0, 9)(rng) == 0;
    text += std::string(deleted ? "  deleted " : "  row ") + pick(rng, p.ints) + " | " +
            pick(rng, p.texts) + " | " + pick(rng, p.reals) + " | " + pick(rng, p.dates) + " | " +
            std::to_string(i % 4) + " | " + pick(rng, p.doubles) + "\n";
  }
  return text + "end\n";
}

// A value as a clause writes it: empty pool entries become the null text.
std::string clause_value(const std::string& v) {
  if (v.rfind("hex:", 0) == 0) return "-0";
  return v.empty() ? "-0-" : v;
}

std::string atom(std::mt19937& rng, const Pools& p) {
  switch (std::uniform_int_distribution<int>(0, 15)(rng)) {
    case 0: case 1: return "N = " + clause_value(pick(rng, p.ints));
    case 2: return "N NE " + clause_value(pick(rng, p.ints));
    case 3: case 4: return "S = " + clause_value(pick(rng, p.texts));
    case 5: return "S = \"" + pick(rng, {"ab  ", "aB", "Stone", "st*", "-0- x"}) + "\"";
    case 6: return "R = " + clause_value(pick(rng, p.reals));
    case 7:
      return std::uniform_int_distribution<int>(0, 1)(rng) == 0
                 ? "D = " + clause_value(pick(rng, p.dates))
                 : "X = " + clause_value(pick(rng, p.doubles));
    case 8: return pick(rng, {"N", "S", "R", "D", "X"}) + pick(rng, {" FAILS", " EXISTS"});
    case 9: return "M = " + std::to_string(std::uniform_int_distribution<int>(0, 3)(rng));
    case 10: return "N GT " + clause_value(pick(rng, p.ints));
    case 11: return "S CONTAINS b";
    case 12: return "N IN (" + clause_value(pick(rng, p.ints)) + " " + clause_value(pick(rng, p.ints)) + ")";
    case 13: return "COUNT LE " + std::to_string(std::uniform_int_distribution<int>(1, 6)(rng));
    case 14: return "LIMIT = " + std::to_string(std::uniform_int_distribution<int>(0, 4)(rng));
    default: return "S IN (SELECT S FROM T WHERE M = 1)";
  }
}

std::string clause(std::mt19937& rng, const Pools& p, int depth) {
  std::string c;
  int items = std::uniform_int_distribution<int>(1, 3)(rng);
  for (int i = 0; i < items; ++i) {
    if (i > 0) c += std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? " OR " : " AND ";
    if (std::uniform_int_distribution<int>(0, 4)(rng) == 0) c += "NOT ";
    if (depth < 2 && std::uniform_int_distribution<int>(0, 3)(rng) == 0)
      c += "(" + clause(rng, p, depth + 1) + ")";
    else
      c += atom(rng, p);
  }
  return c;
}

}  // namespace

TEST_F(IndexTest, IndexNeverChangesAnAnswer) {
  int compared = 0, indexed = 0, with_rows = 0;
  for (int kind : {1, 2}) {
    const Pools p = pools_for(kind);
    for (unsigned seed : {11u, 23u, 37u, 41u}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " seed " + std::to_string(seed));
      std::mt19937 rng(seed * 7919u + static_cast<unsigned>(kind));
      const std::string text = table_text(rng, kind, p);
      const std::string name = "P" + std::to_string(kind) + "_" + std::to_string(seed);
      ASSERT_TRUE(build(text, name));
      ASSERT_TRUE(build(text, name + "RO"));
      DbHandle* db = open(name, kind);
      DbHandle* ro = open(name + "RO", kind, 2);
      ASSERT_NE(db, nullptr);
      ASSERT_NE(ro, nullptr);
      for (int i = 0; i < 150; ++i) {
        const std::string c = "WHERE " + clause(rng, p, 0);
        SCOPED_TRACE(c);
        Answer with = select(db, "T", c);
        Answer without = select(ro, "T", c);
        ASSERT_EQ(with.where_status, without.where_status);
        ASSERT_EQ(with.rows, without.rows);
        ASSERT_EQ(with.end_status, without.end_status);
        ++compared;
        if (with.used_index) ++indexed;
        if (with.used_index && !with.rows.empty()) ++with_rows;
      }
    }
  }
  // The comparison means something only when many clauses did follow an index.
  EXPECT_GT(indexed, compared / 5);
  EXPECT_GT(with_rows, compared / 10);
}
