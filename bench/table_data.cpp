// bench/table_data.cpp: writes the CSV rows and the database descriptions of the benchmark
// tables. The same arguments always give the same bytes (a fixed linear congruential sequence),
// so every run measures the same data.
// Usage: table_data scan DIR ROWS     DIR/scan.csv and DIR/scan.vqd (table SALES)
//        table_data lookup DIR ROWS   DIR/lookup.csv and DIR/lookup.vqd (table KEYS)
//        table_data import DIR ROWS   DIR/import.csv, DIR/import.vqd and DIR/import.sql (ORDERS)
// SALES: ID integer, CUST text 12, AMOUNT integer, PRICE double, CITY text 16, CODE text 8:
// 52 bytes of values and a 10-byte row header. CUST takes one of 40 names written in mixed case
// ("smith" in three spellings), AMOUNT 0-999.
// KEYS: IKEY integer index, TKEY text 12 index, NAME text 20, AMOUNT double; every key is held
// by two rows (row i and row i + ROWS/2 carry key i); TKEY is bench/text_keys.h's text of IKEY.
// ORDERS: ID integer index, CUST text 12 index, AMOUNT integer, PRICE double, ORDERED date,
// CITY text 16, NOTE note: the rows a database is loaded with from a CSV file. A NOTE holds 0 to 9
// words (empty: null), every seventh one with a comma and quotes, so its field is quoted; ORDERED
// is written in the database's picture MM/DD/YYYY. import.sql makes the same table with the same
// two indexes for the sqlite3 shell to .import the CSV into.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/text_keys.h"

namespace {

uint32_t g_seed = 12345;
uint32_t next_random() {
  g_seed = g_seed * 1103515245u + 12345u;
  return g_seed >> 8;
}

const char* const kCustomers[] = {
    "smith",   "Smith",   "SMITH",   "jones",   "Jones",   "brown",   "Brown",    "taylor",
    "wilson",  "davies",  "evans",   "thomas",  "johnson", "roberts", "walker",   "wright",
    "robinson", "thompson", "white",  "hughes",  "edwards", "green",   "hall",     "wood",
    "harris",  "lewis",   "martin",  "jackson", "clarke",  "clark",   "turner",   "hill",
    "scott",   "cooper",  "morris",  "ward",    "moore",   "king",    "watson",   "baker"};
const char* const kCities[] = {"Springfield", "Shelbyville", "Capital City", "Ogdenville",
                               "North Haverbrook", "Brockway", "Cypress Creek", "Waverly Hills"};

FILE* open_or_die(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return file;
}

void write_scan(const std::string& dir, long rows) {
  FILE* csv = open_or_die(dir + "/scan.csv");
  for (long id = 1; id <= rows; ++id) {
    uint32_t customer = next_random() % 40;
    uint32_t amount = next_random() % 1000;
    uint32_t cents = next_random() % 100000;
    uint32_t city = next_random() % 8;
    std::fprintf(csv, "%ld,%s,%u,%u.%02u,%s,C%07u\n", id, kCustomers[customer], amount,
                 cents / 100, cents % 100, kCities[city], next_random() % 10000000);
  }
  std::fclose(csv);
  FILE* description = open_or_die(dir + "/scan.vqd");
  std::fprintf(description,
               "database SCAN kind 1\n"
               "table SALES\n"
               "  column ID integer\n"
               "  column CUST text 12\n"
               "  column AMOUNT integer\n"
               "  column PRICE double\n"
               "  column CITY text 16\n"
               "  column CODE text 8\n"
               "  import scan.csv\n"
               "end\n");
  std::fclose(description);
}

void write_lookup(const std::string& dir, long rows) {
  long keys = rows / 2 > 0 ? rows / 2 : 1;
  FILE* csv = open_or_die(dir + "/lookup.csv");
  for (long row = 0; row < rows; ++row) {
    long key = row % keys + 1;
    uint32_t cents = next_random() % 1000000;
    std::fprintf(csv, "%ld,%s,%s %ld,%u.%02u\n", key, text_key(key).c_str(), kCustomers[key % 40], row,
                 cents / 100, cents % 100);
  }
  std::fclose(csv);
  FILE* description = open_or_die(dir + "/lookup.vqd");
  std::fprintf(description,
               "database LOOKUP kind 1\n"
               "table KEYS\n"
               "  column IKEY integer index\n"
               "  column TKEY text 12 index\n"
               "  column NAME text 20\n"
               "  column AMOUNT double\n"
               "  import lookup.csv\n"
               "end\n");
  std::fclose(description);
}

const char* const kNoteWords[] = {"call", "before", "delivery", "pays", "on", "time", "prefers",
                                  "invoices", "by", "post", "large", "account", "ask", "for", "the",
                                  "catalogue", "closed", "mondays"};

void write_import(const std::string& dir, long rows) {
  FILE* csv = open_or_die(dir + "/import.csv");
  for (long id = 1; id <= rows; ++id) {
    uint32_t customer = next_random() % 40;
    uint32_t amount = next_random() % 1000;
    uint32_t cents = next_random() % 100000;
    uint32_t day = next_random() % 3650;
    uint32_t city = next_random() % 8;
    std::string note;
    uint32_t words = next_random() % 10;
    for (uint32_t w = 0; w < words; ++w) {
      if (w > 0) note += ' ';
      note += kNoteWords[next_random() % 18];
    }
    if (words > 0 && id % 7 == 0) note = "\"" + note + ", \"\"urgent\"\"\"";
    std::fprintf(csv, "%ld,%s,%u,%u.%02u,%u/%u/%u,%s,%s\n", id, kCustomers[customer], amount, cents / 100,
                 cents % 100, day / 28 % 12 + 1, day % 28 + 1, 1985 + day / 336, kCities[city], note.c_str());
  }
  std::fclose(csv);
  FILE* description = open_or_die(dir + "/import.vqd");
  std::fprintf(description,
               "database IMPORT kind 1\n"
               "table ORDERS\n"
               "  column ID integer index\n"
               "  column CUST text 12 index\n"
               "  column AMOUNT integer\n"
               "  column PRICE double\n"
               "  column ORDERED date\n"
               "  column CITY text 16\n"
               "  column NOTE note\n"
               "  import import.csv\n"
               "end\n");
  std::fclose(description);
  FILE* sql = open_or_die(dir + "/import.sql");
  std::fprintf(sql,
               "CREATE TABLE ORDERS (ID INTEGER, CUST TEXT, AMOUNT INTEGER, PRICE REAL, ORDERED DATE,\n"
               "                     CITY TEXT, NOTE TEXT);\n"
               "CREATE INDEX ORDERS_ID ON ORDERS (ID);\n"
               "CREATE INDEX ORDERS_CUST ON ORDERS (CUST);\n"
               ".import --csv import.csv ORDERS\n");
  std::fclose(sql);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atol(argv[3]) < 1) {
    std::fprintf(stderr, "usage: table_data scan|lookup|import DIR ROWS\n");
    return 2;
  }
  std::string what = argv[1];
  long rows = std::atol(argv[3]);
  if (what == "scan") {
    write_scan(argv[2], rows);
  } else if (what == "lookup") {
    write_lookup(argv[2], rows);
  } else if (what == "import") {
    write_import(argv[2], rows);
  } else {
    std::fprintf(stderr, "usage: table_data scan|lookup|import DIR ROWS\n");
    return 2;
  }
  return 0;
}
