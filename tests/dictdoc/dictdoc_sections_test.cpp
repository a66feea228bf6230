// tests/dictdoc/dictdoc_sections_test.cpp: the views, forms, reports and settings sections and
// the whole report, byte for byte: view columns from two tables, all-TEXT views, quoted WHERE
// tokens, a stored clause that begins with a column the view does not show, forms without tables
// and with several, a form listed twice in FORMS, a form cut off in the middle, names in order
// ignoring case, full 8-character report fields, default and changed settings, and the exit codes
// of selections the library rejects. (The walk over a form's rows is the dictionary's, tested in
// tests/dictionary/.)
#include "dictdoc/sections.h"
#include "tests/dictdoc/dictdoc_fixture.h"

namespace {

const char* const kAppDb = R"(
database T kind 1
owner BOSS
table CUSTOMER
  read_password CLERK
  column CUSTNO integer index
  column NAME   text 24
  column CITY   text 16
  row 1 | Smith & Co | Springfield
end
table ORDERS
  column CUSTNO integer
  column QTY    integer
  column TOTAL  dollar
end
view CUSTORD
  read_password CLERK
  modify_password BOSS2
  column CUSTNO from CUSTOMER ORDERS
  column TOTAL  from ORDERS
  column QTY    from ORDERS
  where QTY GT 5
end
view ALLTEXT
  column NAME from CUSTOMER
  column CITY from CUSTOMER
  where CITY CONTAINS "Spring field" OR NAME EQ "Smith & Co"
end
view nowhere
  column NAME from CUSTOMER
  where CITY EQ Springfield
end
computed ORDERS TOTAL = .QTY * 2
rule 7 ORDERS "Quantity needed"
  when QTY EXISTS
end
form beta
  table CUSTOMER fields 2
  table ORDERS fields 1 further 1
end
form Alpha
end
form CUTOFF
  data "         1"
  data ""
  data ""
  data "CUSTOMER    5"
end
form beta
  table ORDERS fields 1
end
form GAMMA
  table ORDERS fields 3
  table CUSTOMER fields 1
  continued
end
report REPORT01 TABLE008
report alpha CUSTOMER
report Zed ORDERS
)";

class SectionsTest : public DictdocTest {};

TEST_F(SectionsTest, ViewsSection) {
  ASSERT_EQ(run(build(kAppDb), 2), kExitOk);
  expect_golden(report(), "views.doc");
}

TEST_F(SectionsTest, FormsSection) {
  ASSERT_EQ(run(build(kAppDb), 4), kExitOk);
  expect_golden(report(), "forms.doc");
}

TEST_F(SectionsTest, ReportsSection) {
  ASSERT_EQ(run(build(kAppDb), 5), kExitOk);
  expect_golden(report(), "reports.doc");
}

TEST_F(SectionsTest, WholeReport) {
  ASSERT_EQ(run(build(kAppDb), 0), kExitOk);
  expect_golden(report(), "all.doc");
}

// No tables at all: section 1 says so, sections 2 to 5 do not appear, section 6 does.
TEST_F(SectionsTest, WholeReportOfAnEmptyDatabase) {
  ASSERT_EQ(run(build("database T kind 1\nowner BOSS\n"), 0), kExitOk);
  expect_golden(report(), "empty_all.doc");
}

// VIEWS rows of a view that the table directory does not hold (a view dropped, its rows left):
// each password shows as the 8 blanks nothing was found for, each line 16 blanks for the type.
// A view column padded with NULs is written like one padded with blanks.
TEST_F(SectionsTest, ViewMissingFromTheDirectory) {
  ASSERT_EQ(run(build(R"(
database T kind 1
owner BOSS
table A
  column X integer
end
table VIEWS
  column VIEWNAME text 8
  column VIEWCOL  text 8
  column VIEWTAB  text 8
  row GONE | X | A
  row GONE | hex:5900000000000000 | A
end
)"), 2), kExitOk);
  const std::string text = report();
  const std::string blanks(8, ' ');
  EXPECT_NE(text.find("\x11S1\x10[19]GONE[20]" + blanks + "[21]" + blanks + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("\x11S2\x10[19]GONE[20]" + blanks + "[21]" + blanks + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("\x11SW\x10  1  X" + std::string(27, ' ') + "A\r\n"
                      "  2  Y" + std::string(27, ' ') + "A\r\n"), std::string::npos);
}

TEST_F(SectionsTest, SectionsWithoutEntries) {
  std::string db = build("database T kind 1\nowner BOSS\ntable A\n  column X integer\nend\n");
  for (int selector : {2, 3, 4, 5}) ASSERT_EQ(run(db, selector), kExitOk);
  const std::string text = report();
  for (const char* none : {"EH\x10\r\n[18]\r\n", "EH\x10\r\n[38]\r\n", "EH\x10\r\n[39]\r\n",
                           "EH\x10\r\n[41]\r\n"})
    EXPECT_NE(text.find(none), std::string::npos) << none;
}

TEST_F(SectionsTest, DefaultSettings) {
  ASSERT_EQ(run(build("database T kind 1\nowner BOSS\n"), 6), kExitOk);
  expect_golden(report(), "settings_default.doc");
}

TEST_F(SectionsTest, ChangedSettings) {
  ASSERT_EQ(run(build(R"(
database T kind 1
owner BOSS
set date_format DD/MM/YYYY
set time_format MM:SS
set time_positions 0 1 2
set compare_tolerance 0
set currency_words 0 1 1 3
set currency_symbol "DM"
set null_text "n/a"
set option_flags 0 1 1 0
set special_chars "_;#|'&"
set stored_option 1
)"), 6), kExitOk);
  expect_golden(report(), "settings_changed.doc");
}

TEST_F(SectionsTest, UnreadableSettingsShowTheLastOptionOff) {
  ASSERT_EQ(run(build("database T kind 1\nowner BOSS\nsettings absent\n"), 6), kExitOk);
  EXPECT_NE(report().find("[69][66]\r\n[70][66]\r\n"), std::string::npos);
}

// The selections of the documenter in databases with other special characters: one without a
// quote character (its fifth special character NUL, so names go in bare), one whose blank and
// delimiter characters, which separate the words of a clause, are "_" and ";". Expressions, view
// lines and WHERE clauses, forms and reports are found in both.
TEST_F(SectionsTest, DatabasesWithOtherSpecialCharacters) {
  struct Case { const char* special_chars; bool no_quote; };
  for (const Case& c : {Case{" ,$;Q+", true}, Case{"_;$;'+", false}}) {
    SCOPED_TRACE(c.special_chars);
    std::string db = build(std::string(R"(
database T kind 1
owner BOSS
set special_chars ")") + c.special_chars + R"("
table ORDERS
  column QTY   integer
  column TOTAL dollar
end
view V
  column QTY   from ORDERS
  column TOTAL from ORDERS
  where QTY GT 1
end
computed ORDERS TOTAL = .QTY * 2
form F1
  table ORDERS fields 1
end
report R1 ORDERS
)");
    if (c.no_quote) {
      std::vector<uint8_t> f1 = read_bytes(file("T", 1));
      const std::string words("\x20\0\x2c\0\x24\0\x3b\0Q\0\x2b\0", 12);  // one word a character
      const size_t at = std::string(f1.begin(), f1.end()).find(words);
      ASSERT_NE(at, std::string::npos);
      f1[at + 8] = 0;
      write_bytes(file("T", 1), f1);
      set_file_time(file("T", 1), 1994, 2, 7, 13, 5);
    }
    std::remove((dir_ + "/REPORT.DOC").c_str());
    ASSERT_EQ(run(db, 0), kExitOk);
    const std::string text = report();
    const std::string gap(10, ' ');
    for (const std::string& line :
         {std::string("  2  TOTAL     [14]\r\n             = .QTY * 2\r\n"),
          "\x11SW\x10  1  QTY       [9]" + gap + "ORDERS\r\n  2  TOTAL     [14]" + gap +
              "ORDERS\r\n             = .QTY * 2\r\n\r\nWHERE: QTY GT 1 \r\n",
          std::string("\x11SB\x10" "F1        ORDERS  \r\n"), std::string("\x11SB\x10" "R1        ORDERS  \r\n")})
      EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

// A FORMS or REPORTS table without its name column: the library rejects the selection.
TEST_F(SectionsTest, RejectedSelectionsEndTheRun) {
  std::string db = build(R"(
database T kind 1
owner BOSS
table FORMS
  column X text 8
  row ONE
end
table REPORTS
  column Y text 8
  row TWO
end
)");
  EXPECT_EQ(run(db, 4), kExitFormsWhere);
  EXPECT_TRUE(report().ends_with("[40]\r\n--------  ------------------------------------------------"
                                 "\x11" "E1\x10\x11SB\x10"));
  EXPECT_EQ(run(db, 5), kExitReportsWhere);
  EXPECT_TRUE(report().ends_with("[42]\r\n--------  ----------\x11" "E1\x10\x11SB\x10"));
}

// Names in FORMS rows end at a NUL, each on its own: the rest of the line stays.
TEST(FormLine, NamesEndAtANul) {
  FormRecord form;
  form.name = std::string("AB\0\0\0\0\0\0", 8);
  form.tables = {std::string("T1\0\0\0\0\0\0", 8), "ORDERS  "};
  EXPECT_EQ(form_line(form), "AB  T1  ORDERS  ");
}

}  // namespace
