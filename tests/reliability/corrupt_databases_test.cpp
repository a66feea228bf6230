// tests/reliability/corrupt_databases_test.cpp: damaged databases through the library and through
// the programs that read them. Each case is an ordinary database with every system table the
// documenter reads, given one fault (by the builder's fault lines, a damaged system table written
// as an ordinary table, or a patch of the built files); each must give its own status and exit
// codes, quickly, and leave the files exactly as they were.
#include <cstring>
#include <functional>
#include <string>

#include "tests/reliability/reliability_fixture.h"

namespace {

// Table T has 30 live rows and a deleted one, an index with 3 entries a page (a tree of several
// levels) and one of the default size, and a NOTE column.
std::string user_tables() {
  std::string text = R"(
database DB kind 1
owner BOSS
table T
  column K       integer index 3
  column NAME    text 10 index
  column REMARKS note
)";
  for (int k = 1; k <= 30; ++k)
    text += "  row " + std::to_string(k) + " | name" + std::to_string(k) + " | remark " + std::to_string(k) + "\n";
  text += "  deleted 99 | gone | gone\nend\n";
  text += R"(table U
  column K integer
  column D date
  row 1 | 1/2/88
  row 2 | 12/25/90
end
)";
  return text;
}

// The system tables, written the ordinary way; a case that damages one leaves its lines out.
const std::string kComputed = "computed T DOUBLE = .K * 2\n";
const std::string kView = R"(view V
  column K from T U
  column NAME from T
  where K GT 1 AND NAME NE "name2"
end
)";
const std::string kRule = R"(rule 10 T "K must be positive"
  when K GT 0
  or not K in T EXISTS K in U
end
)";
const std::string kForms = R"(form F1
  table T fields 2
end
form F2
  data "raw"
end
)";
const std::string kReports = "report R1 T\nreport R2 U\n";
const std::string kPasstab = R"(password_table
  grant public T 1
  grant JOE U 2 columns D
end
)";

// Damaged system tables, written as ordinary tables in place of the builder's own.
const std::string kBadCompcols = R"(table COMPCOLS
  column EXPREL  text 8
  column EXPATT  text 8
  column EXPTYPE integer
  column EXPLEN  integer
  column EXPOPS  note
  column EXPCODE note
  row T | DOUBLE | 1 | 30000 | hex:FF7F4B00 | hex:FF7F0100
  row T | K      | 1 | -4    | hex:0200 | hex:
end
)";
const std::string kShortCompcols = R"(table COMPCOLS
  column EXPREL text 8
  row T
end
)";
// V is a directory entry with the row count of a view.
const std::string kViewEntry = R"(table V
  column K integer
  row_count -1
end
)";
const std::string kBadViews = kViewEntry + R"(table VIEWS
  column VIEWNAME text 8
  column VIEWCOL  text 8
  column VIEWTAB  text 8
  row V | NOSUCH | NOTABLE
  row V | K      | T
  row V | K      | hex:00FF00FF00FF00FF
end
table VIEWWHER
  column VIEWNAME text 8
  column VIEWTEXT note
  column VIEWTOKS integer
  row V | hex:000000000000000000000000FF7F0000 | 30000
  row V | hex:0000000000000000000000000300000001000900FFFF0200 | 3
end
)";
const std::string kShortViews = kViewEntry + R"(table VIEWS
  column VIEWNAME text 2
  row V
end
table VIEWWHER
  column VIEWNAME text 2
  row V
end
)";
const std::string kShortRules = R"(table RULES
  column NUMRULE integer
  row 10
  row 20
end
)";
const std::string kOddRules = R"(table RULES
  column NUMRULE  integer
  column AND/OR   integer
  column COLNAME1 text 8
  column TABLE1   text 8
  column BOOLEAN  integer
  column COLNAME2 text 8
  column TABLE2   text 8
  column RULVALUE text 40
  row 10 | 77 | hex:00FF00FF00FF00FF | T | 999 | K | hex:FFFFFFFFFFFFFFFF | hex:00
  row 10 | -1 | K | T | -7 | | | hex:FF
  row -32768 | -1 | | NOTABLE | 0 | | | message
end
)";
const std::string kShortForms = R"(table FORMS
  column FNAME text 8
  column FDATA text 2
  row F1 | 99
  row F1 | +
  row F2 | 1
end
)";
// Its header record says 99 tables; only two rows follow.
const std::string kOverlongForm = R"(form F3
  data "99                                           " +
  data "                                             "
end
)";
const std::string kShortReports = R"(table REPORTS
  column RNAME integer
  row 1
  row 2
end
)";
const std::string kBadPasstab = R"(table PASSTAB
  column pwuserid text 8
  column pwtable  text 8
  column pwperm   integer
  column pwupdcol integer
  column pwcolist note
  row hex:FFFFFFFFFFFFFFFF | T | 99 | -1 | hex:FFFF
  row hex:0000000000000000 | hex:FFFFFFFFFFFFFFFF | -99 | 30000 | hex:
end
)";

// Directory entries whose row counts promise far more rows than follow.
const std::string kOvercounted = R"(table W
  column K integer
  row_count 2147483647
  row 1
end
table W2
  column K integer
  row_count 32767
end
)";

std::string all_system_tables() {
  return kComputed + kView + kRule + kForms + kReports + kPasstab;
}

struct Outcome {
  int16_t open_status;    // Vqopendb
  int16_t scan_status;    // after reading T to its end, through its index and along its chain; -99: not opened
  int dictdoc_code;       // dictdoc DB REPORT.DOC 0 BOSS
  int forms_code;         // namelist DB FORMS BOSS
  int reports_code;       // namelist DB REPORTS BOSS
};

class CorruptDatabases : public ReliabilityTest {
 protected:
  // Reads every table of the database with the library; returns the status after T's scans.
  Outcome read_all(const std::string& db_path) {
    Outcome out{};
    Vqstart();
    DbHandle* db = Vqopendb(db_path.c_str(), kDbKindVqf);
    out.open_status = status();
    out.scan_status = -99;
    if (db == nullptr) return out;
    Vquser(db, "BOSS");
    auto* tables = static_cast<TableListEntry*>(Vqtablelist(db, nullptr));
    for (int i = 0; tables != nullptr && i < db->table_count && tables[i].name[0] != '\0'; ++i) {
      Vqfree(Vqcolumnlist(db, tables[i].name, nullptr));
      TableCursor* cursor = Vqopentable(db, tables[i].name);
      if (cursor == nullptr) continue;
      while (Vqnextrow(cursor) != nullptr) {
      }
      Vqclosetable(cursor);
    }
    if (tables != nullptr) Vqfree(tables);
    out.scan_status = 0;
    for (const char* clause : {"WHERE K EQ 1", "WHERE NAME EQ name3 OR K GT 20", "WHERE REMARKS CONTAINS 2", ""}) {
      TableCursor* cursor = Vqopentable(db, "T");
      if (cursor == nullptr) {
        out.scan_status = status();
        break;
      }
      if (clause[0] != '\0') Vqwhere(cursor, clause);
      while (Vqnextrow(cursor) != nullptr) {
      }
      if (status() != -1) out.scan_status = status();
      Vqclosetable(cursor);
    }
    if (out.scan_status == 0) out.scan_status = -1;
    EXPECT_EQ(Vqclosedb(db), 1);
    return out;
  }

  Outcome run_all(const std::string& db_path) {
    Outcome out = read_all(db_path);
    out.dictdoc_code = run_dictdoc(db_path, "0", "BOSS");
    out.forms_code = run_namelist(db_path, "FORMS", "BOSS");
    out.reports_code = run_namelist(db_path, "REPORTS", "BOSS");
    return out;
  }
};

// Patches of the built File 1 and File 3 for faults the builder's lines do not name.
using Patch = std::function<void(std::vector<uint8_t>* file1, std::vector<uint8_t>* file3)>;

void put32(std::vector<uint8_t>* f, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) (*f)[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int32_t get32(const std::vector<uint8_t>& f, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(f[at + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// The column directory entry of a column (by its blank-padded name, unique in File 1).
size_t column_entry(const std::vector<uint8_t>& file1, const std::string& column) {
  const std::string padded = column + std::string(8 - column.size(), ' ');
  const std::string bytes(file1.begin(), file1.end());
  return bytes.find(padded);
}

void put16(std::vector<uint8_t>* f, size_t at, int v) {
  (*f)[at] = static_cast<uint8_t>(v);
  (*f)[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A field of a column's directory entry (8 position, 10 type, 12 length) set to value.
Patch column_field(const std::string& column, int field, int value) {
  return [=](std::vector<uint8_t>* file1, std::vector<uint8_t>*) {
    put16(file1, column_entry(*file1, column) + field, value);
  };
}

// Pages root .. root + 6 of K's index each send every key to the next: a path of seven levels.
void deep_tree(std::vector<uint8_t>* file1, std::vector<uint8_t>* file3) {
  const int32_t root = get32(*file1, column_entry(*file1, "K") + 14);
  for (int32_t page = root; page < root + 7; ++page) {
    const size_t at = static_cast<size_t>(page - 1) * 512;
    ASSERT_LE(at + 12, file3->size());
    put32(file3, at, 0x7FFFFFFF);
    put32(file3, at + 4, -(page + 1));
    put32(file3, at + 8, 0);
  }
}

struct Case {
  const char* what;
  std::string text;  // after the user tables: system tables and fault lines
  Patch patch;
  Outcome expected;
};

TEST_F(CorruptDatabases, EachFaultGivesItsStatusAndExitCodesAndWritesNothing) {
  const std::string sys = all_system_tables();
  const Case kCases[] = {
      {"sound", sys, nullptr, {0, -1, 0, 0, 0}},
      {"bad signature", sys + "fault signature 0\n", nullptr, {1, -99, 1, 5, 5}},
      {"File 1 cut in the header", sys + "fault truncate 1 40\n", nullptr, {1, -99, 1, 5, 5}},
      {"File 1 cut in the directories", sys + "fault truncate 1 1300\n", nullptr, {1, -99, 1, 5, 5}},
      {"File 2 cut", sys + "fault truncate 2 300\n", nullptr, {0, 14, 0, 2, 2}},
      {"File 2 empty", sys + "fault truncate 2 0\n", nullptr, {0, 14, 0, 2, 2}},
      {"File 3 cut", sys + "fault truncate 3 600\n", nullptr, {0, -1, 0, 0, 0}},
      {"table directory outside the file", sys + "fault section 6 offset 30000\n", nullptr, {1, -99, 1, 5, 5}},
      {"column directory longer than the file", sys + "fault section 7 length 30000\n", nullptr, {1, -99, 1, 5, 5}},
      {"81 tables", sys + "fault poke 1 50 5100\n", nullptr, {1, -99, 1, 5, 5}},
      {"32767 tables", sys + "fault poke 1 50 FF7F\n", nullptr, {1, -99, 1, 5, 5}},
      {"negative column count", sys + "fault poke 1 52 FFFF\n", nullptr, {1, -99, 1, 5, 5}},
      {"801 columns", sys + "fault poke 1 52 2103\n", nullptr, {1, -99, 1, 5, 5}},
      {"negative column position", sys, column_field("NAME", 8, -5), {1, -99, 1, 5, 5}},
      {"column position beyond the row", sys, column_field("NAME", 8, 3000), {1, -99, 1, 5, 5}},
      {"TEXT length beyond the row", sys, column_field("NAME", 12, 30000), {1, -99, 1, 5, 5}},
      {"column type 99", sys, column_field("NAME", 10, 99), {0, -1, 0, 0, 0}},
      {"row counts beyond the rows the file holds", sys + kOvercounted, nullptr, {0, -1, 0, 0, 0}},
      {"looping row chain", sys + "fault next T 5 row 2\n", nullptr, {0, 14, 0, 0, 0}},
      {"first row outside File 2", sys + "fault first_row T 99999\n", nullptr, {0, 14, 0, 0, 0}},
      {"NOTE outside File 2", sys + "fault note T 2 REMARKS 30000 4\n", nullptr, {0, -1, 0, 0, 0}},
      {"NOTE longer than the row", sys + "fault note T 2 REMARKS 8 3000\n", nullptr, {0, -1, 0, 0, 0}},
      {"index page pointing to itself", sys + "fault index_loop T K\n", nullptr, {0, -1, 0, 0, 0}},
      {"index deeper than 5 levels", sys, deep_tree, {0, -1, 0, 0, 0}},
      {"COMPCOLS notes with counts beyond them", kView + kRule + kForms + kReports + kBadCompcols, nullptr, {0, -1, 0, 0, 0}},
      {"COMPCOLS without its number and note columns", kView + kRule + kForms + kReports + kShortCompcols, nullptr, {0, -1, 0, 0, 0}},
      {"VIEWS and VIEWWHER naming nothing, with a word count beyond the row", kComputed + kRule + kForms + kReports + kBadViews, nullptr, {0, -1, 0, 0, 0}},
      {"VIEWS and VIEWWHER with rows of 2 bytes", kComputed + kRule + kForms + kReports + kShortViews, nullptr, {0, -1, 0, 0, 0}},
      {"RULES of one column", kComputed + kView + kForms + kReports + kShortRules, nullptr, {0, -1, 0, 0, 0}},
      {"RULES with unknown codes and binary names", kComputed + kView + kForms + kReports + kOddRules, nullptr, {0, -1, 0, 0, 0}},
      {"FORMS with rows of 10 bytes", kComputed + kView + kRule + kReports + kShortForms, nullptr, {0, -1, 0, 0, 0}},
      {"a form claiming 99 tables", sys + kOverlongForm, nullptr, {0, -1, 0, 0, 0}},
      {"REPORTS of one integer column", kComputed + kView + kRule + kForms + kShortReports, nullptr, {0, -1, 7, 0, 0}},
      {"looping chain in FORMS", sys + "fault next FORMS 3 row 1\n", nullptr, {0, -1, 0, 2, 0}},
      {"looping chain in RULES", sys + "fault next RULES 2 row 1\n", nullptr, {0, -1, 0, 0, 0}},
      {"looping chain in PASSTAB", sys + "fault next PASSTAB 2 row 1\n", nullptr, {0, -1, 0, 0, 0}},
      {"first row of REPORTS outside File 2", sys + "fault first_row REPORTS 99999\n", nullptr, {0, -1, 0, 0, 2}},
      {"first row of VIEWS outside File 2", sys + "fault first_row VIEWS 99999\n", nullptr, {0, -1, 0, 0, 0}},
      {"COMPCOLS note outside File 2", sys + "fault note COMPCOLS 1 EXPOPS 30000 40\n", nullptr, {0, -1, 0, 0, 0}},
      {"VIEWWHER note longer than its row", sys + "fault note VIEWWHER 1 VIEWTEXT 8 3000\n", nullptr, {0, -1, 0, 0, 0}},
      {"PASSTAB with binary users and an odd column list", kComputed + kView + kRule + kForms + kReports + kBadPasstab, nullptr, {0, -1, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string db_path = build(user_tables() + c.text);
    if (c.patch) {
      std::vector<uint8_t> f1 = read_bytes(file("DB", 1)), f3 = read_bytes(file("DB", 3));
      c.patch(&f1, &f3);
      write_bytes(file("DB", 1), f1);
      write_bytes(file("DB", 3), f3);
    }
    const DbState before = snapshot("DB");
    const Outcome got = run_all(db_path);
    EXPECT_EQ(got.open_status, c.expected.open_status);
    EXPECT_EQ(got.scan_status, c.expected.scan_status);
    EXPECT_EQ(got.dictdoc_code, c.expected.dictdoc_code);
    EXPECT_EQ(got.forms_code, c.expected.forms_code);
    EXPECT_EQ(got.reports_code, c.expected.reports_code);
    EXPECT_TRUE(snapshot("DB") == before) << "the files changed";
    for (int digit = 1; digit <= 3; ++digit) std::filesystem::remove(file("DB", digit));
  }
}

}  // namespace
