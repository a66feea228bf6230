// tests/dictdoc/dictdoc_tables_test.cpp: the tables section and the rules section, byte for
// byte: columns with index marks and type labels (negative codes, the -1 index flag, a table
// without columns), computed-column expressions (both operand forms, wrapping), the rules under
// their tables (matched ignoring case) and the rule list (all connectors, two closing rows, a
// rule numbered 0), the system tables and views left out, and the selectors that run nothing.
// (The decoding of a COMPCOLS row is the dictionary's, tested in tests/dictionary/.)
#include "tests/dictdoc/dictdoc_fixture.h"

namespace {

const char* const kTablesDb = R"(
database T kind 1
owner BOSS
table Orders
  read_password CLERK
  modify_password NONE
  column ORDNO  integer index
  column QTY    integer
  column PRICE  dollar
  column TOTAL  dollar
  column LONGEXP double
  column A      text 9
  column NEGTYPE text 6
  column ODDIDX integer index
  row 1 | 2 | 3
  row 2
end
table EMPTY
end
table VIEWCOND
  column X integer
end
table CUSTOMER
  column CUSTNO integer index
  column SECRETS note
  row 7
end
view V1
  column ORDNO from Orders
end
computed Orders TOTAL = .QTY * 'PRICE' + 'A'
computed Orders LONGEXP = .QTY * 1.5 + .PRICE * 2.25 - 'TOTAL' / 3 + .ORDNO * 100 + .QTY * .QTY - 7 + 1
computed Orders A = .A
computed OTHER A = 'A' + 1
rule 10 ORDERS "Quantity and price"
  when QTY GT 0
  or PRICE GT 0
  and not TOTAL EQ 0
  or not ORDNO in Orders EXISTS CUSTNO in CUSTOMER
end
rule 5 CUSTOMER "Customer number given"
  when CUSTNO EXISTS
  also Orders "Order needs a customer"
end
rule 0 Orders "Never printed"
  when QTY LT 1000
end
report OLIST Orders
form OFORM
  table Orders fields 1
end
password_table
  grant public Orders 1
end
)";

class TablesReportTest : public DictdocTest {
 protected:
  std::string build_tables_db() {
    std::string db = build(kTablesDb);
    patch_column("T", "NEGTYPE", -3, 0);
    patch_column("T", "ODDIDX", 1, -1);
    return db;
  }
};

TEST_F(TablesReportTest, TablesSection) {
  ASSERT_EQ(run(build_tables_db(), 1, "boss"), kExitOk);
  expect_golden(report(), "tables.doc");
}

TEST_F(TablesReportTest, RulesSection) {
  ASSERT_EQ(run(build_tables_db(), 3), kExitOk);
  expect_golden(report(), "rules.doc");
}

TEST_F(TablesReportTest, SelectorsOutsideTheSectionsWriteNothing) {
  std::string db = build_tables_db();
  for (int selector : {7, -1, 99999}) {
    SCOPED_TRACE(selector);
    EXPECT_EQ(run(db, selector), kExitOk);
    EXPECT_EQ(report(), "");
  }
}

TEST_F(TablesReportTest, PasswordsShownInTheClearOnlyWhenAsked) {
  std::string db = build_tables_db();
  ASSERT_EQ(run(db, 1, "BOSS", {"showpw"}), kExitOk);
  std::string text = report();
  EXPECT_NE(text.find("[1]: Orders[2]: CLERK[3]: NONE"), std::string::npos);
  EXPECT_EQ(text.find("********"), std::string::npos);
}

// A user table named rules in lower case is documented; the library's case-blind look-up of
// RULES finds it, but its rows are not taken for rules.
TEST_F(TablesReportTest, LowerCaseRulesTableIsAUserTable) {
  std::string db = build(R"(
database T kind 1
owner BOSS
table rules
  column NUMRULE integer
  column ANDOR   integer
  column COLNAME1 text 8
  row 1 | 0 | QTY
  row 1 | -1 | ORDERS
end
)");
  ASSERT_EQ(run(db, 3), kExitOk);
  std::string rules = report();
  EXPECT_NE(rules.find("\r\n[38]\r\n"), std::string::npos);
  std::remove((dir_ + "/REPORT.DOC").c_str());
  ASSERT_EQ(run(db, 1), kExitOk);
  std::string tables = report();
  EXPECT_NE(tables.find("[1]: rules[2]: NONE[3]: NONE"), std::string::npos);
  EXPECT_EQ(tables.find("[71]"), std::string::npos);
}

// A user table named rules beside the rules table RULES: the rules are still found and listed.
TEST_F(TablesReportTest, RulesBesideALowerCaseTwin) {
  std::string db = build(R"(
database T kind 1
owner BOSS
table rules
  column X integer
end
table ORDERS
  column QTY integer
end
rule 7 ORDERS "Quantity needed"
  when QTY GT 0
end
)");
  ASSERT_EQ(run(db, 3), kExitOk);
  EXPECT_NE(report().find("[71]7   : QTY GT 0\r\n[72]Quantity needed"), std::string::npos) << report();
}

// A table whose name in the directory is blank (a damaged dictionary) is documented under the
// empty name; the tables behind it, the rules table's row count and the rules are not lost.
TEST_F(TablesReportTest, BlankTableNameHidesNothing) {
  std::string db = build(R"(
database T kind 1
owner BOSS
table AAA
  column X integer
end
table BBB
  column Y integer
end
rule 5 BBB "Y needed"
  when Y GT 0
end
)");
  std::vector<uint8_t> f1 = read_bytes(file("T", 1));
  std::string bytes(f1.begin(), f1.end());
  size_t at = bytes.find("AAA     ");
  ASSERT_NE(at, std::string::npos);
  std::fill(f1.begin() + static_cast<long>(at), f1.begin() + static_cast<long>(at) + 8, ' ');
  write_bytes(file("T", 1), f1);
  set_file_time(file("T", 1), 1994, 2, 7, 13, 5);

  ASSERT_EQ(run(db, 1), kExitOk);
  std::string tables = report();
  EXPECT_NE(tables.find("\x11S1\x10[1]: [2]: NONE[3]: NONE\r\n"), std::string::npos);
  EXPECT_NE(tables.find("\x11SW\x10  1  X         [9]\r\n"), std::string::npos);
  EXPECT_NE(tables.find("\x11S1\x10[1]: BBB[2]: NONE[3]: NONE\r\n"), std::string::npos);
  EXPECT_NE(tables.find("[17]: 0\r\n\r\n[71]5   : Y GT 0\r\n[72]Y needed"), std::string::npos);
  std::remove((dir_ + "/REPORT.DOC").c_str());
  ASSERT_EQ(run(db, 3), kExitOk);
  EXPECT_NE(report().find("\x11SB\x10[71]5   : Y GT 0\r\n"), std::string::npos);
}

// Of two tables whose names differ only in case (vqbuild can make them), each is documented with
// its own columns, not both with the first one's.
TEST_F(TablesReportTest, CaseTwinsEachWithTheirOwnColumns) {
  std::string db = build(R"(
database T kind 1
owner BOSS
table abc
  column FIRST integer
end
table ABC
  column SECOND integer
  column THIRD integer
end
)");
  ASSERT_EQ(run(db, 1), kExitOk);
  std::string tables = report();
  const size_t lower = tables.find("[1]: abc[2]");
  const size_t upper = tables.find("[1]: ABC[2]");
  ASSERT_NE(lower, std::string::npos);
  ASSERT_NE(upper, std::string::npos);
  ASSERT_LT(lower, upper);
  const std::string first = tables.substr(lower, upper - lower), second = tables.substr(upper);
  EXPECT_NE(first.find("  1  FIRST "), std::string::npos);
  EXPECT_EQ(first.find("SECOND"), std::string::npos);
  EXPECT_NE(second.find("  1  SECOND "), std::string::npos);
  EXPECT_NE(second.find("  2  THIRD "), std::string::npos);
  EXPECT_EQ(second.find("FIRST"), std::string::npos);
}

}  // namespace

namespace {

// A name holding a delimiter and a parenthesis stays one value of the COMPCOLS selection.
TEST_F(TablesReportTest, ExpressionOfATableWithAnOddName) {
  std::string db = build(R"(
database T kind 1
owner BOSS
table P,Q)
  column C integer
  column D integer
end
computed P,Q) D = .C + 1
)");
  ASSERT_EQ(run(db, 1), kExitOk);
  EXPECT_NE(report().find("  2  D         [9]\r\n             = .C + 1\r\n"), std::string::npos);
}

// The names are quoted in the database's own quote character.
TEST_F(TablesReportTest, ExpressionFoundWithAnotherQuoteCharacter) {
  std::string db = build(R"(
database T kind 1
owner BOSS
set special_chars " ,$;'+"
table ORDERS
  column QTY integer
  column TOTAL dollar
end
computed ORDERS TOTAL = .QTY * 2
)");
  ASSERT_EQ(run(db, 1), kExitOk);
  EXPECT_NE(report().find("  2  TOTAL     [14]\r\n             = .QTY * 2\r\n"), std::string::npos);
}

}  // namespace
