// tests/vqdict/vqdict_export_test.cpp: vqdict export, the rows into SQLite and CSV.
// The sample's export read back (SQLite queried, CSV parsed) and compared value by value with the
// rows read through the library's own value calls; every type and the null value with their
// exact forms; names that SQLite must quote; the documentation tables; the user's rights; damaged
// rows and values; outputs that cannot be written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "tests/vqdict/vqdict_fixture.h"
#include "tools/vqdict/export_sink.h"

namespace {

using nlohmann::json;

// One value as read back: null, or its text ("123", "0.5", "1994-02-01").
struct Cell {
  // Null is the default, so a plain {} in an expected row stands for a null value, while {false,
  // ""} is an empty text.
  bool null = true;
  std::string text;
  // Both fields count: a null cell and an empty text have the same text but are not equal. The
  // tests depend on that to tell a missing value from an empty one.
  bool operator==(const Cell& o) const { return null == o.null && text == o.text; }
};
using Rows = std::vector<std::vector<Cell>>;

// GoogleTest prints cells through this when a comparison fails. The quotes keep a text that reads
// NULL apart from a null value.
std::ostream& operator<<(std::ostream& os, const Cell& c) { return os << (c.null ? "NULL" : "'" + c.text + "'"); }

// Runs one query and returns its rows as text. SQL that does not prepare records a failure and
// returns no rows, and the calling test goes on. With types given, it also gets one storage class
// per column, taken from the first row, so that row should hold no nulls if the classes matter.
Rows sqlite_rows(sqlite3* db, const std::string& sql, std::vector<std::string>* types = nullptr) {
  Rows rows;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
  while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<Cell> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      Cell c;
      if (sqlite3_column_type(stmt, i) != SQLITE_NULL) {
        c.null = false;
        // The text is asked for before its byte count, as sqlite3_column_bytes then gives the
        // length of the converted text. Assigning by length also keeps a zero byte inside a value.
        const unsigned char* t = sqlite3_column_text(stmt, i);
        c.text.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
      }
      // rows is still empty while the first row is being read, so later rows add nothing to types.
      if (types != nullptr && rows.empty()) {
        const int kind = sqlite3_column_type(stmt, i);
        types->push_back(kind == SQLITE_INTEGER ? "integer" : kind == SQLITE_FLOAT ? "real"
                                                                 : kind == SQLITE_TEXT  ? "text"
                                                                                        : "null");
      }
      row.push_back(c);
    }
    rows.push_back(row);
  }
  // Finalizing a null statement does nothing, so a failed prepare needs no branch of its own here.
  sqlite3_finalize(stmt);
  return rows;
}

// RFC 4180: records end with CR LF; a quoted field may hold commas, quotes doubled, CR and LF.
// An empty unquoted field is null.
Rows parse_csv(const std::string& text) {
  Rows rows;
  std::vector<Cell> row;
  size_t i = 0;
  while (i < text.size()) {
    Cell c;
    // The opening quote alone makes the cell non-null, so "" comes back as an empty text and not
    // as null.
    if (text[i] == '"') {
      c.null = false;
      for (++i; i < text.size(); ++i) {
        // The doubled quote must be tested before the closing one. In "x, ""y""" the pairs around
        // y each give one quote, and the last quote ends the field: x, "y".
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
          c.text += '"';
          ++i;
        } else if (text[i] == '"') {
          ++i;
          break;
        } else {
          c.text += text[i];
        }
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r') c.text += text[i++];
      // Nothing between two separators is null. The record ,,,,,,, followed by CR LF therefore
      // gives eight null cells, the last one read after the seventh comma with the position
      // already on CR.
      c.null = c.text.empty();
    }
    row.push_back(c);
    if (i < text.size() && text[i] == ',') {
      ++i;
    } else {
      // At this point the position is at most the text's size, so compare cannot throw. A wrong
      // ending is recorded and two bytes are skipped all the same, which keeps the loop moving to
      // its end.
      EXPECT_EQ(text.compare(i, 2, "\r\n"), 0) << "record not ended by CR LF at byte " << i;
      i += 2;
      rows.push_back(row);
      row.clear();
    }
  }
  return rows;
}

// The rows of a table read through the library, each value in the export's form, built from the
// library's typed reads.
Rows library_rows(const std::string& base, const std::string& table) {
  Rows rows;
  DbHandle* db = Vqopendb(base.c_str(), 1);
  EXPECT_NE(db, nullptr);
  if (db == nullptr) return rows;
  // The user is set before the table is opened: without a name the sample lets the reader see
  // PRODUCT alone, as OnlyTablesTheUserMayRead shows.
  Vquser(db, "BOSS");
  auto* list = static_cast<ColumnListEntry*>(Vqcolumnlist(db, table.c_str(), nullptr));
  TableCursor* cur = Vqopentable(db, table.c_str());
  while (const char* r = Vqnextrow(cur)) {
    std::vector<Cell> row;
    // The column list has no count; an entry with an empty name ends it.
    for (const ColumnListEntry* c = list; c->name[0] != '\0'; ++c) {
      Cell cell;
      char text[200];
      // A null value skips the typed reads and leaves the cell in its default state, which is
      // null.
      if (Vqisnull(r, cur->row_bytes, c) == 0) {
        cell.null = false;
        int32_t a = 0, b = 0, d = 0;
        int64_t cents = 0;
        double x = 0;
        const char* note = nullptr;
        switch (c->type) {
          case kTypeInteger: Vqinteger(r, cur->row_bytes, c, &a); cell.text = std::to_string(a); break;
          case kTypeReal:
          case kTypeDouble:
            Vqdouble(r, cur->row_bytes, c, &x);
            // Seven digits for a REAL and fifteen for a DOUBLE follow their precision. A 0.8 held
            // in single precision prints as 0.8 with %.7g, but as 0.800000011920929 with %.15g.
            std::snprintf(text, sizeof text, c->type == kTypeReal ? "%.7g" : "%.15g", x);
            cell.text = text;
            break;
          case kTypeDate:
            Vqdate(db, r, cur->row_bytes, c, &a, &b, &d);
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", a, b, d);
            cell.text = text;
            break;
          case kTypeTime:
            Vqtime(db, r, cur->row_bytes, c, &a, &b, &d);
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", a, b, d);
            cell.text = text;
            break;
          case kTypeDollar:
            Vqdollar(r, cur->row_bytes, c, &cents);
            // The sign is written apart from the digits because whole units can be zero: -7 cents
            // divided by 100 is 0 and would lose its minus, where this gives -0.07. For -123450 it
            // gives -1234.50.
            std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                          std::llabs(cents) % 100);
            cell.text = text;
            break;
          case kTypeNote:
            Vqnote(r, cur->row_bytes, c, &note, &a);
            // The note comes back as a pointer and a length, so it is copied by length into the
            // cell before the cursor moves to the next row.
            cell.text.assign(note, static_cast<size_t>(a));
            break;
          default:
            // The remaining column types are read as text. The return value of Vqtext serves as
            // the length, so the buffer is not searched for a terminator.
            cell.text.assign(text, static_cast<size_t>(Vqtext(db, r, cur->row_bytes, c, text, sizeof text)));
        }
      }
      row.push_back(cell);
    }
    rows.push_back(row);
  }
  Vqclosetable(cur);
  Vqfree(list);
  Vqclosedb(db);
  return rows;
}

// SQLite's text of a REAL is its shortest form; the library's %.7g may differ in the last digits
// written, not in the value: compare numbers as numbers.
void expect_same_rows(const Rows& got, const Rows& want) {
  // The size checks come before the indexing that relies on them. A failed ASSERT leaves this
  // helper only, so the calling test continues with its next table.
  ASSERT_EQ(got.size(), want.size());
  for (size_t r = 0; r < got.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size()) << "row " << r;
    for (size_t c = 0; c < got[r].size(); ++c) {
      SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
      // A wanted value counts as a number when it has a point and otherwise just digits, signs and
      // e. It is then compared in single precision with GoogleTest's small tolerance, so 0.50 and
      // 0.5 agree. Dates, whole numbers, texts with letters and pairs with a null on either side
      // must match exactly.
      if (!got[r][c].null && !want[r][c].null && want[r][c].text.find('.') != std::string::npos &&
          want[r][c].text.find_first_not_of("-0123456789.e+") == std::string::npos)
        EXPECT_FLOAT_EQ(std::stof(got[r][c].text), std::stof(want[r][c].text));
      else
        EXPECT_EQ(got[r][c], want[r][c]);
    }
  }
}

class ExportTest : public VqdictTest {
 protected:
  // Read-only mode does not create a file, so a missing export fails here instead of opening as an
  // empty database. The caller closes the handle.
  sqlite3* open_sqlite(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
    return db;
  }
};

const char* const kSampleTables[] = {"CUSTOMER", "INVOICE", "ORDERS", "PRODUCT", "SUPPLIER"};

TEST_F(ExportTest, SampleIntoSqliteMatchesTheLibrary) {
  const std::string base = build_sample();
  VqdictResult r = run({"export", base, "--sqlite", dir_ + "/shop.sqlite", "BOSS"});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  EXPECT_EQ(r.errors, "");
  EXPECT_NE(r.document.find("CUSTOMER: 4 rows read, 4 written\n"), std::string::npos) << r.document;
  EXPECT_NE(r.document.find(": 18 rows read, 18 written; every count matches\n"), std::string::npos) << r.document;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/shop.sqlite.part"));
  sqlite3* db = open_sqlite(dir_ + "/shop.sqlite");
  for (const char* table : kSampleTables) {
    SCOPED_TRACE(table);
    expect_same_rows(sqlite_rows(db, std::string("SELECT * FROM \"") + table + "\" ORDER BY rowid"),
                     library_rows(base, table));
  }
  // Column types, and an index for each indexed column.
  EXPECT_EQ(sqlite_rows(db, "SELECT name, type FROM pragma_table_info('CUSTOMER')"),
            (Rows{{{false, "CUSTNO"}, {false, "INTEGER"}}, {{false, "NAME"}, {false, "TEXT"}},
                  {{false, "CITY"}, {false, "TEXT"}},     {{false, "SINCE"}, {false, "DATE"}},
                  {{false, "CREDIT"}, {false, "REAL"}},   {{false, "REMARKS"}, {false, "TEXT"}}}));
  // Amounts are numbers: they sort and compare as such.
  EXPECT_EQ(sqlite_rows(db, "SELECT DESCR, PRICE FROM PRODUCT WHERE PRICE > 10 ORDER BY PRICE"),
            (Rows{{{false, "Hammer"}, {false, "12.95"}},
                  {{false, "Paint, white"}, {false, "19.99"}},
                  {{false, "Ladder, 3 m"}, {false, "89.0"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CUSTOMER' ORDER BY name"),
            (Rows{{{false, "CUSTOMER.CUSTNO"}}, {{false, "CUSTOMER.NAME"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"), (Rows{{{false, "9"}}}));
  // The documentation tables.
  EXPECT_EQ(sqlite_rows(db, "SELECT number, table_name, message FROM vqdict_rules WHERE number = 20"),
            (Rows{{{false, "20"}, {false, "ORDERS"}, {false, "Customer must exist"}},
                  {{false, "20"}, {false, "CUSTOMER"}, {false, "Customer number is needed"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT connector, column_name, operator, column2, table2, value FROM vqdict_rule_conditions"
                            " WHERE rule = 2 ORDER BY position"),
            (Rows{{{}, {false, "CUSTNO"}, {false, "EXISTS"}, {false, "CUSTNO"}, {false, "CUSTOMER"}, {}},
                  {{false, "AND NOT"}, {false, "CUSTNO"}, {false, "EQ"}, {}, {}, {false, "0"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT where_clause FROM vqdict_views WHERE name = 'BIGORDER'"),
            (Rows{{{false, "QTY GT 5 AND CUSTNO NE 101"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT tables FROM vqdict_view_columns WHERE view_name = 'BIGORDER' AND name = 'CUSTNO'"),
            (Rows{{{false, "ORDERS CUSTOMER"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT expression FROM vqdict_computed WHERE column_name = 'TOTAL'"),
            (Rows{{{false, ".QTY * 'PRICE'"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT vespra_type, sqlite_type FROM vqdict_columns WHERE table_name = 'INVOICE'"
                            " AND name = 'AMOUNT'"),
            (Rows{{{false, "DOLLAR"}, {false, "REAL"}}}));
  Rows doc = sqlite_rows(db, "SELECT json FROM vqdict_dictionary");
  ASSERT_EQ(doc.size(), 1u);
  EXPECT_EQ(doc[0][0].text, run({"json", base, "BOSS"}).document);
  sqlite3_close(db);
}

TEST_F(ExportTest, SampleIntoCsvMatchesTheLibrary) {
  const std::string base = build_sample();
  VqdictResult r = run({"export", base, "--csv", dir_ + "/csv", "BOSS"});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  for (const char* table : kSampleTables) {
    SCOPED_TRACE(table);
    Rows rows = parse_csv(text_of(read_bytes(dir_ + "/csv/" + table + ".csv")));
    ASSERT_FALSE(rows.empty());
    // library_rows returns data rows without a header. The check above matters, as erasing from an
    // empty vector is undefined.
    rows.erase(rows.begin());  // the header
    expect_same_rows(rows, library_rows(base, table));
  }
  EXPECT_EQ(parse_csv(text_of(read_bytes(dir_ + "/csv/ORDERS.csv")))[0],
            (std::vector<Cell>{{false, "ORDNO"}, {false, "CUSTNO"}, {false, "PRODNO"}, {false, "QTY"},
                               {false, "ORDERED"}, {false, "AT"}, {false, "TOTAL"}}));
  EXPECT_EQ(text_of(read_bytes(dir_ + "/csv/dictionary.json")), run({"json", base, "BOSS"}).document);
}

// Every type with values and the null value, and names that SQLite must quote. \x82 is e acute;
// day 1 of a DATE is 1 January of the year -3999; 2147483647 would be the null pattern.
const char* const kAllTypes = R"(
database T
table SELECT
  column ORDER   integer index
  column A"B     text 12
  column R       real
  column D       double
  column DAY     date
  column AT      time
  column PRICE   dollar index
  column MEMO    note
  row 7  | "x, ""y""" | 0.8 | 2.25 | 2/29/88 | 23:59:58 | -1234.5 | hex:74776F0D0A6C696E6573
  row -1 | ""         | -3  | 1e100 | hex:01000000 | 0:00:00 | 0.07 | ""
  row    |            |     |       |       |         |      | null
  row 2147483646 | caf)" "\x82" R"( | | | 12/31/9999 | | $99,999.99 | "a ""quoted"" note"
end
)";

TEST_F(ExportTest, EveryTypeAndTheNullValue) {
  const std::string base = build(kAllTypes);
  ASSERT_EQ(run({"export", base, "--sqlite", dir_ + "/t.sqlite", "--csv", dir_ + "/x"}).code, kVqdictUsage);
  VqdictResult r = run({"export", base, "--sqlite", dir_ + "/t.sqlite"});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  sqlite3* db = open_sqlite(dir_ + "/t.sqlite");
  std::vector<std::string> types;
  Rows rows = sqlite_rows(db, "SELECT * FROM \"SELECT\" ORDER BY rowid", &types);
  EXPECT_EQ(types, (std::vector<std::string>{"integer", "text", "real", "real", "text", "text", "real", "text"}));
  const Rows kExpected = {
      {{false, "7"}, {false, "x, \"y\""}, {false, "0.8"}, {false, "2.25"}, {false, "1988-02-29"},
       {false, "23:59:58"}, {false, "-1234.5"}, {false, "two\r\nlines"}},
      {{false, "-1"}, {false, ""}, {false, "-3.0"}, {false, "1.0e+100"}, {false, "-3999-01-01"}, {false, "00:00:00"},
       {false, "0.07"}, {false, ""}},
      {{}, {}, {}, {}, {}, {}, {}, {}},
      {{false, "2147483646"}, {false, "caf\xC3\xA9"}, {}, {}, {false, "9999-12-31"}, {}, {false, "99999.99"},
       {false, "a \"quoted\" note"}},
  };
  EXPECT_EQ(rows, kExpected);
  EXPECT_EQ(sqlite_rows(db, "SELECT name FROM pragma_table_info('SELECT') WHERE name = 'A\"B'").size(), 1u);
  EXPECT_EQ(sqlite_rows(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'SELECT'"),
            (Rows{{{false, "2"}}}));
  sqlite3_close(db);

  ASSERT_EQ(run({"export", base, "--csv", dir_ + "/csv"}).code, kVqdictOk);
  EXPECT_EQ(text_of(read_bytes(dir_ + "/csv/SELECT.csv")),
            "ORDER,\"A\"\"B\",R,D,DAY,AT,PRICE,MEMO\r\n"
            "7,\"x, \"\"y\"\"\",0.8,2.25,1988-02-29,23:59:58,-1234.50,\"two\r\nlines\"\r\n"
            "-1,\"\",-3,1e+100,-3999-01-01,00:00:00,0.07,\"\"\r\n"
            ",,,,,,,\r\n"
            "2147483646,caf\xC3\xA9,,,9999-12-31,,99999.99,\"a \"\"quoted\"\" note\"\r\n");
}

TEST_F(ExportTest, OnlyTablesTheUserMayRead) {
  const std::string base = build_sample();
  VqdictResult r = run({"export", base, "--csv", dir_ + "/csv"});  // the default user: PRODUCT only
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  // Tables without read rights are named in the output and do not fail the run, and the closing
  // line counts the exported table alone.
  EXPECT_EQ(r.document,
            "CUSTOMER: not readable by this user, left out\n"
            "INVOICE: not readable by this user, left out\n"
            "ORDERS: not readable by this user, left out\n"
            "PRODUCT: 4 rows read, 4 written\n"
            "SUPPLIER: not readable by this user, left out\n"
            "exported 1 table into " + dir_ + "/csv: 4 rows read, 4 written; every count matches\n");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/csv/PRODUCT.csv"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/csv/CUSTOMER.csv"));
}

// Three kinds of damage, three outcomes: a broken row chain discards the export, a bad value
// becomes null and the file is kept, and a bad signature stops the database from opening. Each
// ends with the database exit code.
TEST_F(ExportTest, DamagedRowsAndValues) {
  std::string error;
  // Row 3 of ORDERS links back to row 1: the library reports the loop.
  ASSERT_TRUE(vqbuild_from_text(sample_text() + "fault next ORDERS 3 row 1\n", base("LOOP"), &error)) << error;
  // The program is run in the test directory, so the relative names LOOP and loop.sqlite resolve
  // there. The in-process run would resolve them against the test's own working directory.
  VqdictResult loop = run_program({"export", "LOOP", "--sqlite", "loop.sqlite", "BOSS"});
  EXPECT_EQ(loop.code, kVqdictDatabase);
  EXPECT_NE(loop.errors.find("vqdict: ORDERS: reading its rows: Disk read error (status 14)"), std::string::npos)
      << loop.errors;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/loop.sqlite")) << "an incomplete export under the final name";
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/loop.sqlite.part")) << "an incomplete export left behind";

  // Row 2's note points outside the row: that one value is null, and the run says so.
  ASSERT_TRUE(vqbuild_from_text(sample_text() + "fault note CUSTOMER 2 REMARKS 900 4\n", base("NOTE"), &error)) << error;
  VqdictResult note = run_program({"export", "NOTE", "--csv", "csv", "BOSS"});
  EXPECT_EQ(note.code, kVqdictDatabase);
  EXPECT_NE(note.document.find("CUSTOMER: 4 rows read, 4 written, 1 value unreadable (written as null)\n"),
            std::string::npos)
      << note.document;
  // The exit code reports the damage although the CSV file is complete apart from the one value.
  EXPECT_NE(note.errors.find("1 value could not be read and is null in the export"), std::string::npos);
  Rows rows = parse_csv(text_of(read_bytes(dir_ + "/csv/CUSTOMER.csv")));
  ASSERT_EQ(rows.size(), 5u);
  // Index 0 is the header, so rows[2] is the second data row, the damaged one, and column 5 is
  // REMARKS.
  EXPECT_TRUE(rows[2][5].null);
  EXPECT_EQ(rows[1][5].text, "Pays on time; prefers invoices by post.");

  ASSERT_TRUE(vqbuild_from_text(sample_text() + "fault signature 0\n", base("SIG"), &error)) << error;
  VqdictResult sig = run_program({"export", "SIG", "--csv", "csv2", "BOSS"});
  EXPECT_EQ(sig.code, kVqdictDatabase);
  EXPECT_EQ(sig.errors, "vqdict: SIG: Database not found (status 1)\n");
}

TEST_F(ExportTest, AnEarlierExportIsReplacedOnlyWhenAsked) {
  build_sample();
  // An export over an earlier SQLite file replaces it.
  ASSERT_EQ(run_program({"export", "SHOP", "--sqlite", "shop.sqlite", "BOSS"}).code, kVqdictOk);
  ASSERT_EQ(run_program({"export", "SHOP", "--sqlite", "shop.sqlite", "BOSS"}).code, kVqdictOk);
  // A CSV directory that holds an earlier export is refused without --force; a leftover of an
  // interrupted export goes at once.
  ASSERT_EQ(run_program({"export", "SHOP", "--csv", "csv", "BOSS"}).code, kVqdictOk);
  std::ofstream(dir_ + "/csv/OLDTABLE.csv") << "A\r\n1\r\n";  // a table the database no longer has
  std::ofstream(dir_ + "/csv/ORDERS.csv.part") << "5001,100";
  std::ofstream(dir_ + "/csv/notes.txt") << "mine";
  const std::vector<uint8_t> orders = read_bytes(dir_ + "/csv/ORDERS.csv");
  VqdictResult refused = run_program({"export", "SHOP", "--csv", "csv", "BOSS"});
  EXPECT_EQ(refused.code, kVqdictUsage);
  EXPECT_EQ(refused.errors, "vqdict: csv holds files of an earlier export (CUSTOMER.csv and 6 more); give --force to replace them\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/csv/ORDERS.csv.part"));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/csv/OLDTABLE.csv"));
  // With --force the earlier export's files are replaced, and those not written again removed.
  VqdictResult forced = run_program({"export", "SHOP", "--csv", "csv", "--force", "BOSS"});
  ASSERT_EQ(forced.code, kVqdictOk) << forced.errors;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/csv/OLDTABLE.csv"));
  EXPECT_EQ(read_bytes(dir_ + "/csv/ORDERS.csv"), orders);
  EXPECT_EQ(text_of(read_bytes(dir_ + "/csv/notes.txt")), "mine");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_ + "/csv")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CUSTOMER.csv", "INVOICE.csv", "ORDERS.csv", "PRODUCT.csv",
                                             "SUPPLIER.csv", "dictionary.json", "notes.txt"}));
}

// A failed export leaves the earlier one as it was: no file of the new one under its name, none
// left under its staging name. Every file is staged until the whole export is complete.
TEST_F(ExportTest, FailedOrInterruptedExportLeavesTheEarlierOne) {
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(sample_text(), base("SHOP"), &error)) << error;
  ASSERT_EQ(run({"export", base("SHOP"), "--csv", dir_ + "/csv", "BOSS"}).code, kVqdictOk);
  std::map<std::string, std::vector<uint8_t>> earlier;
  for (const auto& e : std::filesystem::directory_iterator(dir_ + "/csv")) earlier[e.path().string()] = read_bytes(e.path());
  // The same database with a loop in the rows of ORDERS, which comes after CUSTOMER and INVOICE.
  ASSERT_TRUE(vqbuild_from_text(sample_text() + "fault next ORDERS 3 row 1\n", base("SHOP"), &error)) << error;
  VqdictResult r = run({"export", base("SHOP"), "--csv", dir_ + "/csv", "--force", "BOSS"});
  EXPECT_EQ(r.code, kVqdictDatabase);
  std::map<std::string, std::vector<uint8_t>> after;
  for (const auto& e : std::filesystem::directory_iterator(dir_ + "/csv")) after[e.path().string()] = read_bytes(e.path());
  EXPECT_EQ(after, earlier);

  // Caught in the middle: a table written in full is still only under its staging name.
  Dictionary dict;
  Table table;
  table.name = "T";
  table.rows = 1;
  Column column;
  column.name = "A";
  column.type = kTypeInteger;
  column.length = 4;
  column.position = 1;
  table.columns.push_back(column);
  dict.tables.push_back(table);
  SinkOptions options;
  options.force = true;
  std::string why;
  SinkRefusal refusal = SinkRefusal::kNone;
  {
    std::unique_ptr<ExportSink> sink = open_csv_sink(dir_ + "/csv", options, &why, &refusal);
    ASSERT_NE(sink, nullptr) << why;
    std::vector<ExportValue> values(1);
    values[0].kind = ValueKind::kInteger;
    values[0].integer = 42;
    int64_t written = 0;
    ASSERT_TRUE(sink->begin_table(dict.tables[0], "T", &why)) << why;
    ASSERT_TRUE(sink->row(values, &why)) << why;
    ASSERT_TRUE(sink->end_table(&written, &why)) << why;
    EXPECT_EQ(written, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/csv/T.csv"));
    EXPECT_EQ(text_of(read_bytes(dir_ + "/csv/T.csv.part")), "A\r\n42\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/csv/CUSTOMER.csv"));
  }  // ended without finish(), as on a failure
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/csv/T.csv.part"));
}

// Tables whose names differ only in letter case are each exported as themselves, under names
// that differ on a case-blind file system and in SQLite, and counted against the directory.
TEST_F(ExportTest, TablesWhoseNamesDifferOnlyInCase) {
  const std::string base = build(R"(
database T
table abc
  column A integer
  row 1
  row 2
end
table ABC
  column X text 4
  column Y integer index
  row aa | 5
end
table Abc
  column Z dollar
  row 1.25
  row 2.50
  row 3.75
end
)");
  VqdictResult csv = run({"export", base, "--csv", dir_ + "/csv"});
  ASSERT_EQ(csv.code, kVqdictOk) << csv.errors;
  EXPECT_EQ(csv.document,
            "ABC: 1 rows read, 1 written\n"
            "Abc: 3 rows read, 3 written, as Abc~2.csv\n"
            "abc: 2 rows read, 2 written, as abc~3.csv\n"
            "exported 3 tables into " + dir_ + "/csv: 6 rows read, 6 written; every count matches\n");
  EXPECT_EQ(text_of(read_bytes(dir_ + "/csv/ABC.csv")), "X,Y\r\naa,5\r\n");
  EXPECT_EQ(text_of(read_bytes(dir_ + "/csv/Abc~2.csv")), "Z\r\n1.25\r\n2.50\r\n3.75\r\n");
  EXPECT_EQ(text_of(read_bytes(dir_ + "/csv/abc~3.csv")), "A\r\n1\r\n2\r\n");

  VqdictResult sql = run({"export", base, "--sqlite", dir_ + "/t.sqlite"});
  ASSERT_EQ(sql.code, kVqdictOk) << sql.errors;
  sqlite3* db = open_sqlite(dir_ + "/t.sqlite");
  EXPECT_EQ(sqlite_rows(db, "SELECT * FROM ABC"), (Rows{{{false, "aa"}, {false, "5"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT * FROM \"abc~3\""), (Rows{{{false, "1"}}, {{false, "2"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT name, rows, sqlite_name FROM vqdict_tables ORDER BY rows"),
            (Rows{{{false, "ABC"}, {false, "1"}, {false, "ABC"}},
                  {{false, "abc"}, {false, "2"}, {false, "abc~3"}},
                  {{false, "Abc"}, {false, "3"}, {false, "Abc~2"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT name FROM sqlite_master WHERE type = 'index'"), (Rows{{{false, "ABC.Y"}}}));
  sqlite3_close(db);
  // The documents of json and diff see each table's own columns.
  json doc = parsed(run({"json", base}).document);
  ASSERT_EQ(doc["tables"].size(), 3u);
  EXPECT_EQ(doc["tables"][2]["name"], "abc");
  EXPECT_EQ(doc["tables"][2]["columns"][0]["name"], "A");
}

TEST_F(ExportTest, RowsCountedAgainstTheTableDirectory) {
  const std::string base = build("database T\ntable T\n  column A integer\n  row 1\n  row 2\n  row_count 7\nend\n");
  VqdictResult r = run({"export", base, "--csv", dir_ + "/csv"});
  EXPECT_EQ(r.code, kVqdictCounts);
  EXPECT_EQ(r.document, "T: 2 rows read, 2 written, the table directory says 7\n"
                        "exported 1 table into " + dir_ + "/csv: 2 rows read, 2 written; THE COUNTS DIFFER\n");
}

// A column whose name begins with a NUL ended the library's column list there: the columns after
// it were lost without a word. The directory's column count is what counts.
TEST_F(ExportTest, ColumnListThatEndsEarlyIsADamagedDatabase) {
  build("database T\ntable T\n  column A integer\n  column BCOLUMN integer\n  column C integer\n  row 1 | 2 | 3\nend\n");
  std::vector<uint8_t> file1 = read_bytes(file("T", 1));
  const std::string kName = "BCOLUMN ";
  auto at = std::search(file1.begin(), file1.end(), kName.begin(), kName.end());
  ASSERT_NE(at, file1.end());
  *at = 0;
  write_bytes(file("T", 1), file1);
  for (const std::vector<std::string>& words : {std::vector<std::string>{"export", "T", "--csv", "csv"},
                                                std::vector<std::string>{"json", "T"}}) {
    SCOPED_TRACE(words[0]);
    VqdictResult r = run_program(words);
    EXPECT_EQ(r.code, kVqdictDatabase);
    EXPECT_EQ(r.errors, "vqdict: T: T: the column list ends after 1 of its 3 columns (column 2 has no name)\n");
    EXPECT_EQ(r.document, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/csv/T.csv"));
}

// DOLLAR goes into SQLite as a REAL amount when a REAL holds it to the cent as SQLite shows it
// (up to 15 digits); an amount of 16 digits as its exact decimals.
TEST_F(ExportTest, AmountsKeepEveryCent) {
  const std::string base = build(R"(
database T
table M
  column N integer
  column P dollar
  row 1 | 9999999999999.99
  row 2 | -9999999999999.99
  row 3 | 99999999999999.99
  row 4 | -70368744177664.01
  row 5 | 0.07
end
)");
  ASSERT_EQ(run({"export", base, "--sqlite", dir_ + "/t.sqlite"}).code, kVqdictOk);
  sqlite3* db = open_sqlite(dir_ + "/t.sqlite");
  EXPECT_EQ(sqlite_rows(db, "SELECT typeof(P), CAST(P AS TEXT) FROM M ORDER BY N"),
            (Rows{{{false, "real"}, {false, "9999999999999.99"}},
                  {{false, "real"}, {false, "-9999999999999.99"}},
                  {{false, "blob"}, {false, "99999999999999.99"}},
                  {{false, "blob"}, {false, "-70368744177664.01"}},
                  {{false, "real"}, {false, "0.07"}}}));
  EXPECT_EQ(sqlite_rows(db, "SELECT N FROM M WHERE P < 1 ORDER BY P"), (Rows{{{false, "2"}}, {{false, "5"}}}));
  sqlite3_close(db);
  ASSERT_EQ(run({"export", base, "--csv", dir_ + "/csv"}).code, kVqdictOk);
  EXPECT_EQ(text_of(read_bytes(dir_ + "/csv/M.csv")),
            "N,P\r\n1,9999999999999.99\r\n2,-9999999999999.99\r\n3,99999999999999.99\r\n"
            "4,-70368744177664.01\r\n5,0.07\r\n");
}

}  // namespace
