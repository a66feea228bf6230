// tests/query/where_differential_test.cpp: selections compared with SQLite's.
// Random small tables of TEXT, INTEGER and DOUBLE (REAL in kind 2) columns are built with
// vqbuild and loaded into SQLite; random clauses of comparisons, BETWEEN, EXISTS, FAILS,
// column-to-column forms, AND, OR, NOT and parentheses are run through a cursor and, translated,
// through SQLite. The translation states this library's rules in SQL: texts compare case-blind
// with trailing blanks not counting (the VQ collation), AND and OR bind left to right with equal
// precedence (explicit parentheses), and a null column is unequal to every value, so NE is true
// and every order comparison false for it (explicit IS NULL tests keep SQL two-valued).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dblib/base/frame.h"
#include "dblib/base/row_values.h"
#include "dblib/dblib.h"
#include "dblib/storage/dictionary/dictionary.h"
#include "tools/vqbuild/vqbuild.h"

using namespace dblib;

namespace {

// For each table a Generator makes 15 to 39 rows, which go both into a database built by vqbuild
// and into an in-memory SQLite table. The same generator then writes each clause twice in one
// recursive pass, as library text and as SQL, so the two always have the same structure.
// cursor_ids and sqlite_ids run the pair, and the ID lists must be equal, order included. Rows and
// clauses draw from one random stream, so an added or removed draw changes everything generated
// after it for that table.
constexpr int kTables = 8;
constexpr int kClausesPerTable = 60;

int vq_collate(void*, int na, const void* a, int nb, const void* b) {
  // SQLite passes lengths and does not promise a terminating zero, so the loops go by na and nb
  // alone.
  const char* pa = static_cast<const char*>(a);
  const char* pb = static_cast<const char*>(b);
  while (na > 0 && pa[na - 1] == ' ') --na;
  while (nb > 0 && pb[nb - 1] == ' ') --nb;
  for (int i = 0; i < na && i < nb; ++i) {
    // The cast matters because toupper is undefined for negative char values.
    int ca = std::toupper(static_cast<unsigned char>(pa[i]));
    int cb = std::toupper(static_cast<unsigned char>(pb[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one text begins the other, the shorter sorts first: "ab" comes before "abc", while "ab  "
  // and "AB" are equal.
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

struct Cell {
  // Null is kept apart from an empty text: it is written as nothing between the bars and as NULL
  // in SQL, whereas an empty text is written as a pair of quotes.
  bool null;
  std::string text;   // as written in the description (and, for TEXT, as SQL keeps it)
};
struct Row {
  int id;
  Cell t, i, j, d;
};

// Case variants, prefixes such as a, ab and abc, and the empty text make ties and near ties
// frequent.
const char* kTexts[] = {"a", "ab", "AB", "Ab", "abc", "b", "B", "ba", "zz", ""};
// These values are exact in single precision too, so the REAL column of kind 2 cannot differ from
// SQLite's doubles by rounding.
const char* kDoubles[] = {"-1.5", "0", "0.25", "1", "2.5"};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}
  // Gives 0 to n - 1, so n must be at least 1.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  Cell text_cell() { return below(8) == 0 ? Cell{true, ""} : Cell{false, kTexts[below(10)]}; }
  Cell int_cell() {
    // Integers run from -3 to 3, the same range as the literals in comparison(), so equality is
    // hit often. One cell in eight is null.
    return below(8) == 0 ? Cell{true, ""} : Cell{false, std::to_string(below(7) - 3)};
  }
  Cell double_cell() { return below(8) == 0 ? Cell{true, ""} : Cell{false, kDoubles[below(5)]}; }

  // One comparison: the clause text and its SQL.
  void comparison(std::string* clause, std::string* sql) {
    // Entry n here and entry n of sql_ops mean the same operator. The code below also relies on
    // the positions: 0 and 1 are equality, 2 and 3 inequality, the rest order comparisons.
    static const char* ops[] = {"=", "EQ", "NE", "<>", "GT", ">", "GE", ">=", "LT", "<", "LE",
                                "<="};
    static const char* sql_ops[] = {"=", "=", "<>", "<>", ">", ">", ">=", ">=", "<", "<",
                                    "<=", "<="};
    int kind = below(12);
    if (kind == 0) {
      const char* col = pick_column();
      bool exists = below(2) == 0;
      *clause = std::string(col) + (exists ? " EXISTS" : " FAILS");
      *sql = std::string("(") + col + (exists ? " IS NOT NULL)" : " IS NULL)");
      return;
    }
    if (kind == 1) {
      // lo is -2 to 2 and hi at most 2 above it, so the range is never reversed, though it may
      // hold a single value.
      int lo = below(5) - 2, hi = lo + below(3);
      *clause = "I BETWEEN " + std::to_string(lo) + " AND " + std::to_string(hi);
      *sql = "(I IS NOT NULL AND I >= " + std::to_string(lo) + " AND I <= " +
             std::to_string(hi) + ")";
      return;
    }
    int op = below(12);
    if (kind == 2) {
      // Column to column: EQA .. LEA between the two INTEGER columns.
      static const char* column_ops[] = {"EQA", "EQA", "NEA", "NEA", "GTA", "GTA",
                                         "GEA", "GEA", "LTA", "LTA", "LEA", "LEA"};
      *clause = std::string("I ") + column_ops[op] + " J";
      // Two nulls count as equal between columns. EQA is therefore true when both are null, NEA,
      // its negation, is true when just one is, and the order forms need both values.
      std::string both_null = "(I IS NULL AND J IS NULL)";
      std::string both = "(I IS NOT NULL AND J IS NOT NULL AND I " + std::string(sql_ops[op]) + " J)";
      if (op < 2)
        *sql = "(" + both_null + " OR " + both + ")";
      else if (op < 4)
        *sql = "(NOT (" + both_null + " OR (I IS NOT NULL AND J IS NOT NULL AND I = J)))";
      else
        *sql = both;
      return;
    }
    const char* col = pick_column();
    std::string literal, sql_literal;
    if (std::strcmp(col, "T") == 0) {
      std::string t = kTexts[below(10)];
      // A third of the literals are put in upper case, so that matches often depend on ignoring
      // case.
      if (below(3) == 0) {
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      literal = "\"" + t + "\"";
      sql_literal = "'" + t + "'";
    } else if (std::strcmp(col, "D") == 0) {
      literal = sql_literal = kDoubles[below(5)];
    } else {
      literal = sql_literal = std::to_string(below(7) - 3);
    }
    *clause = std::string(col) + " " + ops[op] + " " + literal;
    std::string holds = "(" + std::string(col) + " IS NOT NULL AND " + col + " " + sql_ops[op] +
                        " " + sql_literal + ")";
    *sql = (op == 2 || op == 3) ? "(NOT (" + std::string(col) + " IS NOT NULL AND " + col +
                                      " = " + sql_literal + "))"
                                : holds;
  }

  // A clause of 1-3 items joined by AND and OR, items optionally negated or parenthesised.
  void clause(int depth, std::string* text, std::string* sql) {
    int items = 1 + below(3);
    for (int n = 0; n < items; ++n) {
      std::string item, item_sql;
      // Nesting stops at depth 3, so the recursion ends.
      if (depth < 3 && below(4) == 0) {
        clause(depth + 1, &item, &item_sql);
        item = "(" + item + ")";
      } else {
        comparison(&item, &item_sql);
        // Only plain comparisons get the inner NOT; BETWEEN, EXISTS and FAILS keep their form.
        if (below(6) == 0 && item.find(" BETWEEN ") == std::string::npos &&
            item.find(" EXISTS") == std::string::npos && item.find(" FAILS") == std::string::npos) {
          // NOT between the left side and the operator.
          size_t blank = item.find(' ');
          // The first blank ends the column name, so I GT 2 becomes I NOT GT 2.
          item = item.substr(0, blank) + " NOT" + item.substr(blank);
          item_sql = "(NOT " + item_sql + ")";
        }
      }
      // This NOT is drawn independently of the inner one. When both occur, the SQL nests them as
      // well and they cancel out on both sides.
      if (below(4) == 0) {
        item = "NOT " + item;
        item_sql = "(NOT " + item_sql + ")";
      }
      if (n == 0) {
        *text = item;
        *sql = item_sql;
      } else {
        // The whole text so far is wrapped before the next item is added: a OR b AND c becomes ((a
        // OR b) AND c), where bare SQL would bind the AND first.
        bool conj = below(2) == 0;
        *text += conj ? " AND " : " OR ";
        *text += item;
        *sql = "(" + *sql + (conj ? " AND " : " OR ") + item_sql + ")";
      }
    }
  }

 private:
  const char* pick_column() {
    static const char* cols[] = {"T", "I", "J", "D", "ID"};
    return cols[below(5)];
  }
  std::mt19937 rng_;
};

class WhereDifferential : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name into its argument, so the pattern must be a writable
    // array.
    char pattern[] = "/tmp/vqdiff-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

std::vector<int> sqlite_ids(sqlite3* db, const std::string& where) {
  std::vector<int> out;
  // The cursor's list is compared in order, and rows were built with ascending IDs, so SQLite has
  // to sort to match. Its column names ignore case, which lets the clause say T or ID.
  std::string q = "SELECT id FROM t WHERE " + where + " ORDER BY id";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db) << " in " << q;
    return out;
  }
  while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int(st, 0));
  // An unfinalized statement would make the later sqlite3_close fail as busy.
  sqlite3_finalize(st);
  return out;
}

std::vector<int> cursor_ids(DbHandle* db, const std::string& clause, int16_t* status) {
  std::vector<int> out;
  TableCursor* cur = Vqopentable(db, "T");
  if (cur == nullptr) return out;
  Vqwhere(cur, clause.c_str());
  Vqstatus(status);
  const ColumnDef* id = find_column(db, "ID", "T");
  // After a refused clause the cursor would still read all rows, so nothing is read unless the
  // status is 0.
  if (*status == 0) {
    while (const char* row = Vqnextrow(cur)) {
      int length = 0;
      const uint8_t* at =
          locate_value(reinterpret_cast<const uint8_t*>(row), cur->row_bytes, id, &length);
      // No ID is negative, so a value that cannot be located shows as a mismatch.
      int32_t value = -1;
      if (at != nullptr) std::memcpy(&value, at, 4);
      out.push_back(value);
    }
  }
  Vqclosetable(cur);
  return out;
}

// Tables of rows from the generator (ids from 1; every deleted_every-th row deleted, 0: none),
// kind 1 and kind 2 in turn, each with random clauses run through a cursor and through SQLite.
void compare_tables(const std::string& dir, int tables, int least_rows, int more_rows, int clauses,
                    int deleted_every, uint32_t seed) {
  for (int table = 0; table < tables; ++table) {
    int kind = table % 2 == 0 ? 1 : 2;
    Generator gen(seed + static_cast<uint32_t>(table));
    std::vector<Row> rows;
    int count = least_rows + gen.below(more_rows);
    for (int r = 0; r < count; ++r)
      rows.push_back(Row{r + 1, gen.text_cell(), gen.int_cell(), gen.int_cell(), gen.double_cell()});
    auto deleted = [&](const Row& r) { return deleted_every > 0 && r.id % deleted_every == 0; };

    std::string description = "database DIFF kind " + std::to_string(kind) + "\ntable T\n" +
                              "  column ID integer\n  column T text 6\n  column I integer\n" +
                              "  column J integer\n  column D " +
                              (kind == 1 ? "double" : "real") + "\n";
    auto written = [](const Cell& c, bool text) {
      if (c.null) return std::string();
      return text ? "\"" + c.text + "\"" : c.text;
    };
    for (const Row& r : rows)
      description += std::string(deleted(r) ? "  deleted " : "  row ") + std::to_string(r.id) +
                     " | " + written(r.t, true) + " | " + written(r.i, false) + " | " +
                     written(r.j, false) + " | " + written(r.d, false) + "\n";
    description += "end\n";
    std::string base = dir + "/DIFF" + std::to_string(seed) + "_" + std::to_string(table);
    std::string error;
    ASSERT_TRUE(vqbuild_from_text(description, base, &error)) << error;
    Vqstart();
    DbHandle* vq = Vqopendb(base.c_str(), static_cast<int16_t>(kind));
    ASSERT_NE(vq, nullptr);

    sqlite3* sq = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &sq), SQLITE_OK);
    sqlite3_create_collation(sq, "VQ", SQLITE_UTF8, nullptr, vq_collate);
    sqlite3_exec(sq, "CREATE TABLE t(id INTEGER, t TEXT COLLATE VQ, i INTEGER, j INTEGER, d REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(sq, "BEGIN", nullptr, nullptr, nullptr);
    for (const Row& r : rows) {
      if (deleted(r)) continue;
      auto value = [](const Cell& c, bool text) {
        if (c.null) return std::string("NULL");
        return text ? "'" + c.text + "'" : c.text;
      };
      std::string insert = "INSERT INTO t VALUES(" + std::to_string(r.id) + "," +
                           value(r.t, true) + "," + value(r.i, false) + "," + value(r.j, false) +
                           "," + value(r.d, false) + ")";
      ASSERT_EQ(sqlite3_exec(sq, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << insert;
    }
    sqlite3_exec(sq, "COMMIT", nullptr, nullptr, nullptr);

    for (int c = 0; c < clauses; ++c) {
      std::string text, sql;
      gen.clause(0, &text, &sql);
      std::string clause = "WHERE " + text;
      SCOPED_TRACE(clause + "  <->  " + sql + "  (kind " + std::to_string(kind) + ", " +
                   std::to_string(rows.size()) + " rows)");
      int16_t status = 0;
      // Blanks behind the clause give short conditions the room they need.
      std::vector<int> got = cursor_ids(vq, clause + std::string(clause.size() * 2, ' '), &status);
      ASSERT_EQ(status, 0);
      EXPECT_EQ(got, sqlite_ids(sq, sql));
    }
    sqlite3_close(sq);
  }
}

TEST_F(WhereDifferential, SelectionsAgreeWithSqlite) {
  compare_tables(dir_, kTables, 15, 25, kClausesPerTable, 0, 1000u);
}

// Tables of thousands of rows, deleted ones among them: a scan's loop takes many batches of rows
// and chooses how to take the plan's first step by what it has seen (a guess on its outcome, or
// none while the outcome is hard to guess).
TEST_F(WhereDifferential, LargeTablesAgreeWithSqlite) {
  compare_tables(dir_, 2, 3000, 2000, 40, 9, 5000u);
}

}  // namespace
