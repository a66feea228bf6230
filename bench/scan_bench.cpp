// bench/scan_bench.cpp: dblib against SQLite on the same rows, in the same run.
// One table of N rows (ID integer, indexed; NAME text 20 with 1000 distinct values; AMOUNT
// double) is built once as a kind-1 database with the database builder and once as an SQLite
// file with an index on ID. Measured: a full scan, a filtered scan (WHERE on two columns), and
// an indexed equality look-up of one row. Both sides read their files through the operating
// system's cache; SQLite runs with its default page cache.
// Usage: scan_bench [--rows=N] [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "dblib/dblib.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

// Set from --rows in main before the tables are built. IDs run from 1 to this value, so the
// look-ups also draw their keys from that range.
int g_rows = 200000;
std::string g_dir;
// Both databases are opened once in build_fixtures and shared by all the benchmarks, so opening
// them is not part of the measured time.
DbHandle* g_db = nullptr;
sqlite3* g_sqlite = nullptr;

std::string row_name(int i) { return "NAME" + std::to_string(i % 1000); }
// The remainder is taken in integers before the division, so amounts run from 0.00 to 99.99: row
// 1007 gives 37259, then 7259, then 72.59. With at most four significant digits, the stream's
// default precision writes them to the CSV in full.
double row_amount(int i) { return (i * 37) % 10000 / 100.0; }

void build_fixtures() {
  // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/vqbenchXXXXXX";
  g_dir = mkdtemp(tmpl);
  {
    // The inner block closes and flushes the stream before the builder imports the file.
    std::ofstream csv(g_dir + "/rows.csv");
    for (int i = 1; i <= g_rows; ++i) csv << i << ',' << row_name(i) << ',' << row_amount(i) << '\n';
  }
  std::string description =
      "database BENCH kind 1\n"
      "table ITEMS\n"
      "  column ID integer index\n"
      "  column NAME text 20\n"
      "  column AMOUNT double\n"
      "  import " + g_dir + "/rows.csv\n"
      "end\n";
  std::string error;
  if (!vqbuild_from_text(description, g_dir + "/BENCH", &error)) {
    std::fprintf(stderr, "vqbuild: %s\n", error.c_str());
    std::exit(1);
  }
  Vqstart();
  std::string name = g_dir + "/BENCH";
  g_db = Vqopendb(name.c_str(), 1);
  if (g_db == nullptr) {
    std::fprintf(stderr, "Vqopendb failed\n");
    std::exit(1);
  }

  std::string sqlite_path = g_dir + "/bench.sqlite";
  sqlite3_open(sqlite_path.c_str(), &g_sqlite);
  sqlite3_exec(g_sqlite, "CREATE TABLE items(id INTEGER, name TEXT, amount REAL);", nullptr, nullptr,
               nullptr);
  // One transaction around all the inserts spares SQLite a commit for each row.
  sqlite3_exec(g_sqlite, "BEGIN;", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(g_sqlite, "INSERT INTO items VALUES(?,?,?);", -1, &insert, nullptr);
  for (int i = 1; i <= g_rows; ++i) {
    std::string name_value = row_name(i);
    sqlite3_bind_int(insert, 1, i);
    // SQLITE_TRANSIENT makes SQLite take its own copy, since name_value is destroyed at the end of
    // each pass.
    sqlite3_bind_text(insert, 2, name_value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 3, row_amount(i));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // The index is created after the load, so the inserts need not maintain it row by row.
  sqlite3_exec(g_sqlite, "COMMIT; CREATE INDEX items_id ON items(id);", nullptr, nullptr, nullptr);
}

// Reads every selected row of a cursor; returns the count.
int64_t drain(TableCursor* cursor) {
  int64_t count = 0;
  while (Vqnextrow(cursor) != nullptr) ++count;
  return count;
}

// Steps a prepared statement to its end and resets it, so the caller can bind and run it again
// without preparing it anew. Only column 0 is fetched from each row.
int64_t sqlite_count(sqlite3_stmt* stmt) {
  int64_t count = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
    ++count;
  }
  sqlite3_reset(stmt);
  return count;
}

// Opening and closing the cursor falls inside the timed loop, while the SQLite counterpart
// prepares its statement once outside it.
void BM_Vespra_FullScan(benchmark::State& state) {
  for (auto _ : state) {
    TableCursor* cursor = Vqopentable(g_db, "ITEMS");
    benchmark::DoNotOptimize(drain(cursor));
    Vqclosetable(cursor);
  }
  state.SetItemsProcessed(state.iterations() * g_rows);
}

void BM_Sqlite_FullScan(benchmark::State& state) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(g_sqlite, "SELECT id, name, amount FROM items;", -1, &stmt, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(sqlite_count(stmt));
  sqlite3_finalize(stmt);
  state.SetItemsProcessed(state.iterations() * g_rows);
}

// NAME7 belongs to rows 7, 1007, 2007 and so on. Their amounts repeat every 10000 rows as 2.59,
// 72.59, 42.59, 12.59, 82.59, 52.59, 22.59, 92.59, 62.59, 32.59, and five of these ten exceed 50.
// With 200000 rows the data holds 100 matches, which both filter benchmarks should show as
// "found".
void BM_Vespra_FilterScan(benchmark::State& state) {
  int64_t found = 0;
  for (auto _ : state) {
    TableCursor* cursor = Vqopentable(g_db, "ITEMS");
    Vqwhere(cursor, "WHERE NAME EQ NAME7 AND AMOUNT GT 50");
    found = drain(cursor);
    Vqclosetable(cursor);
  }
  state.counters["found"] = static_cast<double>(found);
  // The rate counts rows in the table, not rows that matched.
  state.SetItemsProcessed(state.iterations() * g_rows);
}

void BM_Sqlite_FilterScan(benchmark::State& state) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(g_sqlite, "SELECT id FROM items WHERE name = 'NAME7' AND amount > 50;", -1,
                     &stmt, nullptr);
  int64_t found = 0;
  for (auto _ : state) found = sqlite_count(stmt);
  sqlite3_finalize(stmt);
  state.counters["found"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * g_rows);
}

void BM_Vespra_IndexLookup(benchmark::State& state) {
  // The fixed seed gives both look-up benchmarks the same sequence of keys.
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(1, g_rows);
  char clause[64];
  int64_t found = 0;
  for (auto _ : state) {
    std::snprintf(clause, sizeof clause, "WHERE ID EQ %d", pick(random));
    TableCursor* cursor = Vqopentable(g_db, "ITEMS");
    Vqwhere(cursor, clause);
    found += drain(cursor);
    Vqclosetable(cursor);
  }
  // IDs are unique and every key drawn exists, so the expected value is 1. The test avoids
  // dividing by zero iterations.
  state.counters["rows_per_lookup"] =
      state.iterations() ? static_cast<double>(found) / static_cast<double>(state.iterations()) : 0;
}

void BM_Sqlite_IndexLookup(benchmark::State& state) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(1, g_rows);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(g_sqlite, "SELECT id, name, amount FROM items WHERE id = ?;", -1, &stmt,
                     nullptr);
  int64_t found = 0;
  for (auto _ : state) {
    sqlite3_bind_int(stmt, 1, pick(random));
    found += sqlite_count(stmt);
  }
  sqlite3_finalize(stmt);
  state.counters["rows_per_lookup"] =
      state.iterations() ? static_cast<double>(found) / static_cast<double>(state.iterations()) : 0;
}

BENCHMARK(BM_Vespra_FullScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_FullScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vespra_FilterScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_FilterScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vespra_IndexLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqlite_IndexLookup)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rows=", 7) == 0) {
      g_rows = std::atoi(argv[i] + 7);
      // Closes the gap left by --rows, so the benchmark library receives only its own flags.
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  }
  // atoi returns 0 for text that is not a number. The key distribution needs an upper bound of at
  // least 1.
  if (g_rows < 1) g_rows = 1;
  build_fixtures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sqlite3_close(g_sqlite);
  std::filesystem::remove_all(g_dir);
  return 0;
}
