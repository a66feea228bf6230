// bench/db_compare.cpp: dblib against SQLite and against reading the row file, on the same rows,
// in the same process, the comparisons interleaved round by round; prints Markdown table rows
// "| goal | measure | figure | compared with | ratio | target | met |" with medians.
// Usage:
//   db_compare scan BASE CSV ROUNDS          selective and full scans of SALES (table_data scan)
//   db_compare scan-once BASE                one selective and one full scan, nothing else (its
//                                            peak memory is the scan's own)
//   db_compare lookup BASE CSV ROUNDS KEYS   KEYS random equality look-ups on IKEY and on TKEY
//                                            (table_data lookup)
//   db_compare lookup-once BASE COLUMN KEYS [PASSES]
//                                            only the dblib look-ups on COLUMN, PASSES times (1);
//                                            for counting the system calls from outside: two
//                                            passes less one are the calls of look-ups whose
//                                            pages and rows were read before
// SQLite gets the CSV's rows in a file database beside BASE; both sides read through the
// operating system's cache. Each side's result (row counts) is checked against the other's: a
// difference is an error (exit code 1), since a fast wrong answer measures nothing.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/text_keys.h"
#include "dblib/dblib.h"
#include "dblib/storage/pages/page_store.h"
#include "platform/call_counts.h"

namespace {

// Must select the same rows as the SQL text in run_scan, which ends the program when the two
// counts differ. Change both together.
const char kSelectiveClause[] = "WHERE AMOUNT GT 500 AND CUST EQ smith";

// The monotonic clock does not jump when the system time is set, so differences stay valid. 2 s
// and 500,000 ns give 2000.5.
double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "db_compare: %s\n", message.c_str());
  std::exit(1);
}

// Sorts its own copy, so the caller's series keeps its order. An even count takes the upper of the
// two middle values: of 4 values, index 2, the third smallest. The series must not be empty, which
// main ensures by raising ROUNDS to at least 1.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// "1000000" -> "1,000,000".
std::string grouped(long number) {
  std::string digits = std::to_string(number);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in "12345" that is
    // at i = 2, with 3 left, giving "12,345". The test i > 0 keeps "123" from starting with a
    // comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The ratio is dblib's time over the other side's, so lower is better. The last column compares
// the unrounded ratio: 0.304 against 0.30 prints as 0.30x and still says "no".
void print_row(int goal, const std::string& measure, const std::string& figure,
               const std::string& compared, double ratio, double target) {
  std::printf("| %d | %s | %s | %s | %.2fx | <= %.2fx | %s |\n", goal, measure.c_str(),
              figure.c_str(), compared.c_str(), ratio, target, ratio <= target ? "yes" : "no");
}

std::string format_ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

std::string format_us(double us) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f us", us);
  return text;
}

DbHandle* open_database(const std::string& base) {
  Vqstart();
  DbHandle* db = Vqopendb(base.c_str(), kDbKindVqf);
  if (db == nullptr) die("cannot open the database " + base);
  return db;
}

// Reads every selected row of a cursor; returns the count.
long drain(TableCursor* cursor) {
  // The rows are counted by fetching them one after another, so a timed call pays for the delivery
  // of each selected row.
  long count = 0;
  while (Vqnextrow(cursor) != nullptr) ++count;
  return count;
}

// A null clause selects the whole table. Opening the table, setting the clause and closing the
// cursor all fall inside the time measured around this call, as they do for each single look-up in
// dblib_lookups.
long dblib_count(DbHandle* db, const char* table, const char* clause) {
  TableCursor* cursor = Vqopentable(db, table);
  if (cursor == nullptr) die(std::string("cannot open the table ") + table);
  if (clause != nullptr && Vqwhere(cursor, clause) != 1) die(std::string("clause refused: ") + clause);
  long count = drain(cursor);
  Vqclosetable(cursor);
  return count;
}

// Reads the whole file once in 64 KB pieces; returns its size.
long read_file(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) die("cannot open " + path);
  // Static, so the 64 KB buffer takes no stack space and is not set up again on each timed call.
  static char piece[65536];
  long total = 0;
  for (;;) {
    ssize_t got = read(fd, piece, sizeof piece);
    if (got <= 0) break;
    // A read may return less than a full piece, so the bytes actually delivered are added.
    total += got;
  }
  close(fd);
  return total;
}

void exec_sql(sqlite3* sqlite, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(sqlite, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // The text belongs to SQLite, so it is copied before sqlite3_free releases it; die then uses
    // the copy.
    std::string message = error != nullptr ? error : "?";
    sqlite3_free(error);
    die(std::string("SQLite: ") + message + " in " + sql);
  }
}

// Splits a CSV line of plain values (the benchmark data have no quotes).
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    // The last field runs to the end of the line. Empty fields are kept, so "a,,b" gives three
    // fields and an empty line gives one empty field; the column count check in load_sqlite relies
    // on this.
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// Makes a fresh SQLite file database of the CSV's rows. types: one letter per column, i integer,
// d double, t text.
sqlite3* load_sqlite(const std::string& path, const std::string& csv, const std::string& create,
                     const std::string& insert, const std::string& types) {
  // A database left by an earlier run would make CREATE TABLE fail. The result is ignored because
  // the file is usually absent.
  unlink(path.c_str());
  sqlite3* sqlite = nullptr;
  if (sqlite3_open(path.c_str(), &sqlite) != SQLITE_OK) die("cannot create " + path);
  exec_sql(sqlite, create.c_str());
  // One transaction around all inserts; without it SQLite would commit each row by itself, which
  // makes loading a large CSV very slow.
  exec_sql(sqlite, "BEGIN");
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(sqlite, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK) die("insert");
  std::ifstream in(csv);
  if (!in) die("cannot read " + csv);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields = split(line);
    // The letters in types also give the expected width: "itidtt" accepts only lines of six
    // fields. A mismatch stops the run before a value can be bound to the wrong column.
    if (fields.size() != types.size()) die("bad CSV line: " + line);
    for (size_t i = 0; i < fields.size(); ++i) {
      int column = static_cast<int>(i) + 1;
      // SQLite numbers its parameters from 1, hence column = i + 1. SQLITE_TRANSIENT makes it copy
      // the text: a binding outlives sqlite3_reset, while fields is destroyed at the end of each
      // line.
      if (types[i] == 'i') sqlite3_bind_int64(stmt, column, std::atoll(fields[i].c_str()));
      else if (types[i] == 'd') sqlite3_bind_double(stmt, column, std::atof(fields[i].c_str()));
      else sqlite3_bind_text(stmt, column, fields[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) die("insert failed");
    // Makes the statement ready for the next row. The old bindings remain, but the loop above
    // binds every column again.
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  exec_sql(sqlite, "COMMIT");
  return sqlite;
}

// Steps through the result without reading columns. The loop also stops on an error, so the last
// code is tested to keep a broken query from passing as a short result.
long sqlite_steps(sqlite3_stmt* stmt) {
  long count = 0;
  int code;
  while ((code = sqlite3_step(stmt)) == SQLITE_ROW) ++count;
  if (code != SQLITE_DONE) die("SQLite step failed");
  return count;
}

long sqlite_count(sqlite3* sqlite, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(sqlite, sql, -1, &stmt, nullptr) != SQLITE_OK) die(sql);
  // The starting value -1 cannot equal a row count, so a query that yields no row shows up as a
  // disagreement in the caller's check.
  long count = -1;
  if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return count;
}

// Runs each measure once per round, in the order given, ROUNDS times; returns the medians.
std::vector<double> interleaved(int rounds, const std::vector<std::function<void()>>& measures) {
  std::vector<std::vector<double>> times(measures.size());
  for (int round = 0; round < rounds; ++round) {
    // All measures run within each round, so a slow change in the machine's load touches each of
    // them instead of falling on just one, as it could if each ran its rounds in a block.
    for (size_t i = 0; i < measures.size(); ++i) {
      double start = now_ms();
      measures[i]();
      times[i].push_back(now_ms() - start);
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& series : times) medians.push_back(median(series));
  return medians;
}

int run_scan(const std::string& base, const std::string& csv, int rounds) {
  DbHandle* db = open_database(base);
  // The letters follow the columns: id i, cust t, amount i, price d, city t, code t. Loading
  // happens before any timing and is not part of a figure.
  sqlite3* sqlite = load_sqlite(base + ".sqlite", csv,
                                "CREATE TABLE sales(id INTEGER, cust TEXT, amount INTEGER, "
                                "price REAL, city TEXT, code TEXT)",
                                "INSERT INTO sales VALUES(?,?,?,?,?,?)", "itidtt");
  // COLLATE NOCASE lets 'Smith' and 'SMITH' match as well. SQLite compares text by exact bytes
  // otherwise, and its count could then differ from dblib's.
  const char* sqlite_sql =
      "SELECT count(*) FROM sales WHERE amount > 500 AND cust = 'smith' COLLATE NOCASE";
  std::string row_file = base + "2.vqf";
  long rows = dblib_count(db, "SALES", nullptr);
  long selected = dblib_count(db, "SALES", kSelectiveClause);
  long sqlite_selected = sqlite_count(sqlite, sqlite_sql);
  // Both the selected rows and the table's total are compared before timing starts, so tables with
  // different contents are caught even if the selection happens to agree.
  if (selected != sqlite_selected || rows != sqlite_count(sqlite, "SELECT count(*) FROM sales"))
    die("dblib and SQLite disagree: " + std::to_string(selected) + " and " +
        std::to_string(sqlite_selected) + " rows selected");
  long check = 0;
  // The order of this list fixes the indexes used below: ms[0] dblib selective, ms[1] SQLite
  // selective, ms[2] the plain file read, ms[3] dblib full scan. The plain read serves as the
  // yardstick for both dblib scans.
  std::vector<double> ms = interleaved(
      rounds, {[&] { check += dblib_count(db, "SALES", kSelectiveClause); },
               [&] { check += sqlite_count(sqlite, sqlite_sql); },
               [&] { check += read_file(row_file); },
               [&] { check += dblib_count(db, "SALES", nullptr); }});
  // The sum mixes rows and bytes, so it shows only that something was read; it also puts the
  // results of the timed calls to use.
  if (check == 0) die("nothing read");
  std::string measure = "selective scan, " + grouped(rows) + " rows";
  // A selective scan of 12 ms against 60 ms in SQLite gives 0.20 and meets the 0.30 target.
  print_row(1, measure, format_ms(ms[0]), "SQLite " + format_ms(ms[1]), ms[0] / ms[1], 0.30);
  print_row(1, measure, format_ms(ms[0]), "64 KB reads " + format_ms(ms[2]), ms[0] / ms[2], 3.0);
  print_row(1, "full scan, " + grouped(rows) + " rows", format_ms(ms[3]),
            "64 KB reads " + format_ms(ms[2]), ms[3] / ms[2], 2.0);
  sqlite3_close(sqlite);
  unlink((base + ".sqlite").c_str());
  return 0;
}

int run_scan_once(const std::string& base) {
  DbHandle* db = open_database(base);
  long selected = dblib_count(db, "SALES", kSelectiveClause);
  long rows = dblib_count(db, "SALES", nullptr);
  std::printf("%ld %ld\n", selected, rows);
  return 0;
}

std::vector<long> random_keys(long count, long key_limit) {
  // The fixed seed makes the keys repeatable: the same count and limit give the same list, so a
  // lookup-once run uses the keys of a lookup run on the same table. A key may occur more than
  // once.
  std::mt19937 random(42);
  std::uniform_int_distribution<long> pick(1, key_limit);
  std::vector<long> keys;
  for (long i = 0; i < count; ++i) keys.push_back(pick(random));
  return keys;
}

// The clause or key text of a look-up of key on the INTEGER (integer_key) or TEXT column.
std::string key_text(long key, bool integer_key) {
  return integer_key ? std::to_string(key) : text_key(key);
}

long dblib_lookups(DbHandle* db, const std::vector<long>& keys, bool integer_key) {
  // Counts matching rows, not keys: a key held by two rows adds 2, and a key drawn twice adds its
  // rows twice. The two SQLite functions count in the same way, so the totals can be compared.
  long found = 0;
  std::string prefix = integer_key ? "WHERE IKEY EQ " : "WHERE TKEY EQ ";
  for (long key : keys) {
    std::string clause = prefix + key_text(key, integer_key);
    found += dblib_count(db, "KEYS", clause.c_str());
  }
  return found;
}

// Builds and prepares new SQL text for each key, so SQLite pays for parsing every time, as dblib
// does when it is given a new clause text per key.
long sqlite_lookups_prepared_anew(sqlite3* sqlite, const std::vector<long>& keys, bool integer_key) {
  long found = 0;
  for (long key : keys) {
    std::string sql = integer_key
                          ? "SELECT * FROM keys WHERE ikey = " + key_text(key, true)
                          : "SELECT * FROM keys WHERE tkey = '" + key_text(key, false) +
                                "' COLLATE NOCASE";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(sqlite, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) die(sql);
    found += sqlite_steps(stmt);
    sqlite3_finalize(stmt);
  }
  return found;
}

// Prepares once and changes only the bound value, which leaves out the parsing cost and is the
// harder comparison for dblib.
long sqlite_lookups_bound(sqlite3* sqlite, const std::vector<long>& keys, bool integer_key) {
  const char* sql = integer_key ? "SELECT * FROM keys WHERE ikey = ?"
                                : "SELECT * FROM keys WHERE tkey = ? COLLATE NOCASE";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(sqlite, sql, -1, &stmt, nullptr) != SQLITE_OK) die(sql);
  long found = 0;
  for (long key : keys) {
    if (integer_key) {
      sqlite3_bind_int64(stmt, 1, key);
    } else {
      std::string text = key_text(key, false);
      sqlite3_bind_text(stmt, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    }
    found += sqlite_steps(stmt);
    // A statement must be reset before it can take a new binding; without this, the bind for the
    // second key would be refused.
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  return found;
}

int run_lookup(const std::string& base, const std::string& csv, int rounds, long key_count) {
  DbHandle* db = open_database(base);
  sqlite3* sqlite = load_sqlite(base + ".sqlite", csv,
                                "CREATE TABLE keys(ikey INTEGER, tkey TEXT, name TEXT, amount REAL)",
                                "INSERT INTO keys VALUES(?,?,?,?)", "ittd");
  exec_sql(sqlite, "CREATE INDEX keys_ikey ON keys(ikey)");
  exec_sql(sqlite, "CREATE INDEX keys_tkey ON keys(tkey COLLATE NOCASE)");
  long rows = dblib_count(db, "KEYS", nullptr);
  std::vector<long> keys = random_keys(key_count, rows / 2 > 0 ? rows / 2 : 1);
  for (bool integer_key : {true, false}) {
    long found = dblib_lookups(db, keys, integer_key);
    if (found != sqlite_lookups_bound(sqlite, keys, integer_key) ||
        found != sqlite_lookups_prepared_anew(sqlite, keys, integer_key))
      die("dblib and SQLite disagree on the look-ups");
    long check = 0;
    std::vector<double> ms =
        interleaved(rounds, {[&] { check += dblib_lookups(db, keys, integer_key); },
                             [&] { check += sqlite_lookups_prepared_anew(sqlite, keys, integer_key); },
                             [&] { check += sqlite_lookups_bound(sqlite, keys, integer_key); }});
    if (check != found * 3 * rounds) die("look-ups found different rows between rounds");
    double per_key = 1000.0 / static_cast<double>(key_count);  // ms per batch -> us per look-up
    std::string measure = std::string(integer_key ? "INTEGER" : "TEXT") + " key look-up, " +
                          grouped(key_count) + " keys of " + grouped(rows) + " rows";
    print_row(2, measure, format_us(ms[0] * per_key),
              "SQLite prepared per key " + format_us(ms[1] * per_key), ms[0] / ms[1], 0.30);
    // The goal: a tenth of SQLite's time with one prepared statement.
    print_row(2, measure, format_us(ms[0] * per_key),
              "SQLite bound " + format_us(ms[2] * per_key), ms[0] / ms[2], 0.10);
    // The host calls and File 3 pages of one more pass, as the library counts them.
    plat_reset_call_counts();
    dblib::reset_file3_page_counts();
    dblib_lookups(db, keys, integer_key);
    double calls = static_cast<double>(plat_call_total(plat_call_counts())) / key_count;
    const dblib::File3PageCounts& pages = dblib::file3_page_counts();
    const char* kind = integer_key ? "INTEGER" : "TEXT";
    std::printf("| 2 | %s key look-up: host file calls per look-up, counted | %.1f | - | - | - | - |\n",
                kind, calls);
    std::printf("| 2 | %s key look-up: File 3 pages asked, read from File 3 per look-up | %.1f, %.2f "
                "| - | - | - | - |\n",
                kind, static_cast<double>(pages.asked) / key_count,
                static_cast<double>(pages.file_reads) / key_count);
  }
  sqlite3_close(sqlite);
  unlink((base + ".sqlite").c_str());
  return 0;
}

int run_lookup_once(const std::string& base, const std::string& column, long key_count,
                    int passes) {
  DbHandle* db = open_database(base);
  long rows = dblib_count(db, "KEYS", nullptr);
  std::vector<long> keys = random_keys(key_count, rows / 2 > 0 ? rows / 2 : 1);
  long found = 0;
  for (int pass = 0; pass < passes; ++pass) found += dblib_lookups(db, keys, column == "IKEY");
  std::printf("%ld\n", found);
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: db_compare scan BASE CSV ROUNDS | scan-once BASE | "
               "lookup BASE CSV ROUNDS KEYS | lookup-once BASE IKEY|TKEY KEYS [PASSES]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string mode = argv[1];
  if (mode == "scan" && argc == 5) return run_scan(argv[2], argv[3], std::max(1, std::atoi(argv[4])));
  if (mode == "scan-once" && argc == 3) return run_scan_once(argv[2]);
  if (mode == "lookup" && argc == 6)
    return run_lookup(argv[2], argv[3], std::max(1, std::atoi(argv[4])), std::max(1L, std::atol(argv[5])));
  if (mode == "lookup-once" && (argc == 5 || argc == 6))
    return run_lookup_once(argv[2], argv[3], std::max(0L, std::atol(argv[4])),
                           argc == 6 ? std::max(1, std::atoi(argv[5])) : 1);
  return usage();
}
