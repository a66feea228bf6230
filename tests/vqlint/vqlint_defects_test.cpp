// tests/vqlint/vqlint_defects_test.cpp: the defects application (tests/vqlint/defects: a
// database and command files with a known defect of every kind) checked finding by finding,
// the JSON report's stability, and the clean application (tests/vqlint/clean) with nothing to
// report.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/vqlint/vqlint_fixture.h"

namespace {

// A finding as "section kind where: text", where as the text report shows it.
std::vector<std::string> finding_lines(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings) {
    // A finding in a file is placed by file and line, as in "MAIN.CMD:4". One without a file falls
    // back to its table and column, as in "ORDERS.NET", or to the table alone, as in "GONE". When
    // all three are empty the place is empty too, which is why the expected text has lines such as
    // "unused form : form CUTFORM".
    std::string where = !f.file.empty() ? f.file + ":" + std::to_string(f.line)
                        : !f.column.empty() ? f.table + "." + f.column
                                            : f.table;
    lines.push_back(std::string(section_key(f.section)) + " " + f.kind + " " + where + ": " + f.text);
  }
  return lines;
}

using Lines = std::vector<std::string>;

// Gives the tests below their own copy of the defects application, with DEFECTS built in the
// test's directory, so files changed by one test cannot reach another.
class VqlintDefectsTest : public VqlintTest {
 protected:
  void SetUp() override {
    // Must come first: it makes the test's directory current, and the tests then name DEFECTS and
    // MAIN.CMD relative to it.
    VqlintTest::SetUp();
    use_fixture("defects", "DEFECTS");
  }
};

TEST_F(VqlintDefectsTest, EveryDefectIsFoundOnce) {
  ASSERT_EQ(lint({"--user", "BOSS", "DEFECTS", "MAIN.CMD"}), kVqlintFindings) << run_.error;
  const std::string none = ", which the database does not have";
  EXPECT_EQ(finding_lines(run_.findings), (Lines{
      "dangling file MAIN.CMD:20: TYPE names file missing.txt, which the application's directory"
      " does not hold and no command writes",
      "dangling form MAIN.CMD:4: ENTER names form nosuchfm" + none,
      "dangling form MAIN.CMD:5: EDIT names form editfrm" + none,
      "dangling menu MAIN.CMD:13: CHOOSE names menu nomenu, which procs.cmd does not have",
      "dangling menu MAIN.CMD:14: CHOOSE names menu anymenu in nofile.cmd, which cannot be opened",
      "dangling report MAIN.CMD:7: PRINT names report nolist" + none,
      "dangling screen MAIN.CMD:16: DISPLAY names nobanner, which procs.cmd does not have",
      "dangling table MAIN.CMD:8: LOAD names table gonetab" + none,
      "dangling table MAIN.CMD:11: SELECT reads from noview, a table or view the database does not"
      " have",
      "not-followed missing-file MAIN.CMD:23: RUN missing.cmd: the file cannot be opened",
      "not-followed missing-procedure MAIN.CMD:22: RUN nothere IN procs.cmd: the file has no such"
      " procedure",
      "not-followed recursive loop.cmd:1: RUN loop.cmd: the same file or procedure is running"
      " already",
      "unused command-file UNUSED.CMD:1: command file UNUSED.CMD: no RUN, INPUT or QUIT TO reached"
      " from the start runs it",
      "unused form : form CUTFORM: no command reached from the start enters it",
      "unused form : form OLDFORM: no command reached from the start enters it",
      "unused menu procs.cmd:7: menu spare: no CHOOSE reached from the start offers it",
      "unused procedure procs.cmd:20: procedure oldwork: no RUN reached from the start runs it",
      "unused report : report OLDLIST: no command reached from the start prints it",
      "unused report : report ORDLIST: no command reached from the start prints it",
      "unused screen procs.cmd:14: screen oldbanner: no DISPLAY reached from the start shows it",
      "unused view : view ORDVIEW: no command reached from the start reads from it, nor through a"
      " form, report, view or rule",
      "dictionary computed-column OLDTAB.X: computed column OLDTAB.X: the database has no table"
      " OLDTAB",
      "dictionary computed-column ORDERS.NET: computed column ORDERS.NET: ORDERS has no column NET",
      "dictionary computed-column ORDERS.NET: computed column ORDERS.NET: its operand 'NOWHERE' is"
      " no column of any table",
      "dictionary computed-column ORDERS.NET: computed column ORDERS.NET: its operand .DISCOUNT is"
      " no column of ORDERS",
      "dictionary form CUTFORM: the definition of form CUTFORM ends before all of its table records",
      "dictionary form OLDFORM: form OLDFORM uses ARCHIVE, but the database has no table ARCHIVE",
      "dictionary report OLDLIST: report OLDLIST is written for ARCHIVE, but the database has no"
      " table ARCHIVE",
      "dictionary rule ARCHIVE.ORDNO: rule 50 names ARCHIVE.ORDNO, but the database has no table"
      " ARCHIVE",
      "dictionary rule GONE: rule 30 checks GONE, but the database has no table GONE",
      "dictionary rule ORDERS.QTY: rule 40 names ORDERS.QTY, but ORDERS has no column QTY",
      "dictionary view BIGCUST.CITY: view BIGCUST takes GONE.CITY, but the database has no table"
      " GONE",
      "dictionary view BIGCUST.NAME: view BIGCUST takes ORDERS.NAME, but ORDERS has no column NAME",
      "dictionary view BIGCUST.REGION: the WHERE clause of view BIGCUST names REGION, which none of"
      " its tables has",
      "dictionary view ORDVIEW.NOSUCH: the WHERE clause of view ORDVIEW names NOSUCH, which none of"
      " its tables has",
      "hints missing-index CUSTOMER.CITY: CUSTOMER.CITY has no index, but view BIGCUST selects its"
      " rows by it",
      "hints missing-index ORDERS.CUSTNO: ORDERS.CUSTNO has no index, but rule 20 looks values up"
      " in it",
      "hints unused-index CUSTOMER.NAME: CUSTOMER.NAME is indexed, but no rule or view condition"
      " uses it",
      "syntax syntax MAIN.CMD:25: the analyser cannot read: CHOOSE pick FROM a b c",
  }));
}

TEST_F(VqlintDefectsTest, TheTextReportHasEverySectionWithItsCount) {
  ASSERT_EQ(lint({"--user", "BOSS", "DEFECTS", "MAIN.CMD"}), kVqlintFindings);
  const std::string& r = run_.report;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(r.rfind("vqlint: database DEFECTS checked with RUN MAIN.CMD as user BOSS\n\n", 0), 0u);
  // Each search begins where the previous heading was found, so the headings must appear in this
  // order and not merely somewhere in the report.
  size_t at = 0;
  for (const char* heading : {"Dangling names: 9\n", "Targets not followed: 3\n",
                              "Unused objects: 9\n", "Dictionary defects: 14\n",
                              "Index hints: 3\n", "Syntax errors: 1\n"}) {
    size_t found = r.find(heading, at);
    ASSERT_NE(found, std::string::npos) << heading;
    at = found;
  }
  EXPECT_NE(r.find("\n  [form] MAIN.CMD:4  ENTER names form nosuchfm, which the database does not"
                   " have\n"), std::string::npos);
  // A finding with a table but no column or file shows the table name alone as its place.
  EXPECT_NE(r.find("\n  [rule] GONE  rule 30 checks GONE"), std::string::npos);
  // 14 is the length of the expected ending, both newlines included, and must change with the
  // number of digits in the total. The total is the sum of the headings' counts: 9 + 3 + 9 + 14 +
  // 3 + 1 = 39.
  EXPECT_EQ(r.substr(r.size() - 14), "\nFindings: 39\n");
}

TEST_F(VqlintDefectsTest, JsonIsStableAndHoldsTheSameFindings) {
  ASSERT_EQ(lint({"--json", "--user", "BOSS", "DEFECTS", "MAIN.CMD"}), kVqlintFindings);
  const std::string first = run_.report;
  const std::vector<Finding> findings = run_.findings;
  ASSERT_EQ(lint({"--user", "BOSS", "--json", "DEFECTS", "MAIN.CMD"}), kVqlintFindings);
  EXPECT_EQ(run_.report, first);
  ProgramRun program = run_program({"--json", "--user", "BOSS", "DEFECTS", "MAIN.CMD"});
  EXPECT_EQ(program.exit_code, kVqlintFindings);
  EXPECT_EQ(program.out, first);

  nlohmann::json report = nlohmann::json::parse(first);
  EXPECT_EQ(report["database"], "DEFECTS");
  EXPECT_EQ(report["start"], "RUN MAIN.CMD");
  EXPECT_EQ(report["user"], "BOSS");
  EXPECT_EQ(report["total"], 39);
  EXPECT_EQ(report["counts"], nlohmann::json::parse(R"({"dangling": 9, "not-followed": 3,
      "unused": 9, "dictionary": 14, "hints": 3, "syntax": 1})"));
  ASSERT_EQ(report["findings"].size(), findings.size());
  for (size_t i = 0; i < findings.size(); ++i) {
    const nlohmann::json& item = report["findings"][i];
    SCOPED_TRACE(findings[i].text);
    EXPECT_EQ(item["section"], section_key(findings[i].section));
    EXPECT_EQ(item["text"], findings[i].text);
    EXPECT_EQ(item.contains("line"), !findings[i].file.empty());
  }
  EXPECT_EQ(report["findings"][1], nlohmann::json::parse(R"({"section": "dangling",
      "kind": "form", "name": "nosuchfm", "file": "MAIN.CMD", "line": 4,
      "text": "ENTER names form nosuchfm, which the database does not have"})"));
  EXPECT_EQ(report["findings"][21], nlohmann::json::parse(R"({"section": "dictionary",
      "kind": "computed-column", "name": "OLDTAB.X", "table": "OLDTAB", "column": "X",
      "text": "computed column OLDTAB.X: the database has no table OLDTAB"})"));
  // An unused command file has its place: the file, from its first line.
  EXPECT_EQ(report["findings"][12], nlohmann::json::parse(R"({"section": "unused",
      "kind": "command-file", "name": "UNUSED.CMD", "file": "UNUSED.CMD", "line": 1,
      "text": "command file UNUSED.CMD: no RUN, INPUT or QUIT TO reached from the start runs it"})"));
  // The owner reads every dictionary table: nothing is left out.
  EXPECT_EQ(report["unreadable"], nlohmann::json::array());
  EXPECT_EQ(report["not-checked"], nlohmann::json::array());
}

// Separate from VqlintDefectsTest because both applications have a MAIN.CMD, and use_fixture()
// copies without overwriting: a second copy into the same directory would throw.
class VqlintCleanTest : public VqlintTest {};

TEST_F(VqlintCleanTest, ACleanApplicationHasNothingToReport) {
  use_fixture("clean", "CLEAN");
  EXPECT_EQ(lint({"--user", "BOSS", "CLEAN", "MAIN.CMD"}), kVqlintClean) << run_.report;
  EXPECT_TRUE(run_.findings.empty());
  // One character shorter than the ending checked for the defects application, as the total has a
  // single digit.
  EXPECT_EQ(run_.report.substr(run_.report.size() - 13), "\nFindings: 0\n");
  ProgramRun program = run_program({"--json", "--user", "BOSS", "CLEAN", "MAIN.CMD"});
  EXPECT_EQ(program.exit_code, kVqlintClean);
  // With nothing to report the key must still be there, holding an empty array; a missing key
  // would read as null and fail.
  EXPECT_EQ(nlohmann::json::parse(program.out)["findings"], nlohmann::json::array());
}

}  // namespace
