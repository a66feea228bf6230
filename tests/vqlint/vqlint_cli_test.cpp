// tests/vqlint/vqlint_cli_test.cpp: vqlint's command line and exit codes (as a program), the
// start forms, the extension map of "TAVO.CFG", and the objects that lists and variables may
// reach, on the defects application's database.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/vqlint/vqlint_fixture.h"

namespace {

class VqlintCliTest : public VqlintTest {
 protected:
  void SetUp() override {
    VqlintTest::SetUp();
    use_fixture("defects", "DEFECTS");
  }
  // The findings of one section as "kind name".
  std::vector<std::string> section(Section s) const {
    std::vector<std::string> out;
    for (const Finding& f : run_.findings)
      if (f.section == s) out.push_back(f.kind + " " + f.name);
    return out;
  }
};

TEST_F(VqlintCliTest, ExitCodesAndTheirMessages) {
  write("DOLLAR.CMD", "$COMMAND\nx\n");
  std::string shop = std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd";
  std::string error;
  ASSERT_TRUE(vqbuild_from_file(shop, path("SHOP"), &error)) << error;
  std::ifstream shop_file(shop, std::ios::binary);
  const std::string shop_text((std::istreambuf_iterator<char>(shop_file)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(vqbuild_from_text(shop_text + "\nfault next FORMS 3 row 1\n", path("BROKEN"), &error)) << error;
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;  // the start of the line on standard error
  };
  const Case kCases[] = {
      {{}, kVqlintUsage, "vqlint: a database and a start command are needed"},
      {{"--frob", "DEFECTS", "MAIN.CMD"}, kVqlintUsage, "vqlint: unknown option --frob"},
      {{"--user"}, kVqlintUsage, "vqlint: --user needs a name"},
      {{"DEFECTS", "MAIN.CMD", "extra"}, kVqlintUsage, "vqlint: too many arguments"},
      {{"NODB", "MAIN.CMD"}, kVqlintDatabase, "vqlint: the database NODB cannot be opened"},
      // A dictionary table the library fails on in the middle.
      {{"--user", "BOSS", "BROKEN", "MAIN.CMD"}, kVqlintDictionary,
       "vqlint: the dictionary table FORMS cannot be read: Disk read error (status 14)"},
      {{"--user", "BOSS", "DEFECTS", "NONE.CMD"}, kVqlintStart,
       "vqlint: cannot open the start file NONE.CMD: No such file or directory"},
      {{"--user", "BOSS", "DEFECTS", "none", "IN", "procs.cmd"}, kVqlintStart,
       "vqlint: the procedure none cannot be found in procs.cmd"},
      {{"--user", "BOSS", "DEFECTS", "DOLLAR.CMD"}, kVqlintStart,
       "vqlint: the command file DOLLAR.CMD begins with a $ word"},
      {{"--user", "BOSS", "DEFECTS", "work IN MAIN.CMD"}, kVqlintStart,
       "vqlint: the procedure file MAIN.CMD does not begin with a $ word"},
      {{"--help"}, kVqlintClean, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    ProgramRun run = run_program(c.args);
    EXPECT_EQ(run.exit_code, c.code);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    if (c.code >= kVqlintUsage) {
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_EQ(run_program({"--help"}).out, program_help_text(kVqlintHelp));
}

// The sample's password table lets only its owner read the dictionary tables. Without the
// owner vqlint checks what it can read, names what it left out and how to read it, and its exit
// code says findings or none.
TEST_F(VqlintCliTest, WhatTheUserMayNotReadIsLeftOutAndNamed) {
  std::string error;
  ASSERT_TRUE(vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd", path("SHOP"),
                                &error)) << error;
  write("app/GOOD.CMD", "EDIT ALL FROM orders\nENTER custform\n");
  const std::string note =
      "vqlint: note: left out, as this user may not read them: COMPCOLS FORMS REPORTS RULES VIEWS"
      " VIEWWHER; give --user OWNER (the database's owner) to check what rests on them\n";
  ProgramRun good = run_program({"SHOP", "app/GOOD.CMD"});
  EXPECT_EQ(good.exit_code, kVqlintClean) << good.out;
  EXPECT_EQ(good.err, note);
  EXPECT_NE(good.out.find("\nNot read: COMPCOLS, FORMS, REPORTS, RULES, VIEWS, VIEWWHER: this user"
                          " may not read them; give --user OWNER (the database's owner) to read"
                          " them\nNot checked: dangling forms, dangling reports, unused forms,"
                          " unused reports, unused views, unused tables, rule defects,"
                          " computed-column defects, view defects, form defects, report defects,"
                          " unused indexes, missing indexes\n\nDangling names: 0\n"),
            std::string::npos) << good.out;

  // A form the user may not look up is no dangling form; the missing file is still found.
  write("app/BAD.CMD", "ENTER nosuchfm\nEDIT ALL FROM orders\nRUN good.cmd\nRUN gone.cmd\n");
  ProgramRun bad = run_program({"--json", "SHOP", "app/BAD.CMD"});
  EXPECT_EQ(bad.exit_code, kVqlintFindings);
  nlohmann::json report = nlohmann::json::parse(bad.out);
  EXPECT_EQ(report["unreadable"], nlohmann::json::parse(
      R"(["COMPCOLS", "FORMS", "REPORTS", "RULES", "VIEWS", "VIEWWHER"])"));
  EXPECT_EQ(report["not-checked"], nlohmann::json::parse(R"(["dangling-forms",
      "dangling-reports", "unused-forms", "unused-reports", "unused-views", "unused-tables",
      "rule-defects", "computed-column-defects", "view-defects", "form-defects",
      "report-defects", "unused-indexes", "missing-indexes"])"));
  EXPECT_EQ(report["counts"]["dangling"], 0);
  EXPECT_EQ(report["counts"]["not-followed"], 1);
  // The owner reads it all.
  bad = run_program({"--json", "--user", "BOSS", "SHOP", "app/BAD.CMD"});
  EXPECT_EQ(bad.err, "");
  report = nlohmann::json::parse(bad.out);
  EXPECT_EQ(report["not-checked"], nlohmann::json::array());
  EXPECT_EQ(report["findings"][0]["name"], "nosuchfm");
}

TEST_F(VqlintCliTest, AProcedureStartsInEitherSpelling) {
  for (const std::vector<std::string>& start :
       {std::vector<std::string>{"work", "IN", "procs.cmd"}, {"work in procs.cmd"}}) {
    std::vector<std::string> args = {"--user", "BOSS", "DEFECTS"};
    args.insert(args.end(), start.begin(), start.end());
    EXPECT_EQ(lint(args), kVqlintFindings);
    EXPECT_EQ(run_.report.rfind("vqlint: database DEFECTS checked with RUN work IN procs.cmd", 0), 0u);
    // The start procedure is run; the file's other sections and MAIN.CMD are not reached.
    std::vector<std::string> unused = section(Section::kUnused);
    EXPECT_EQ(std::count(unused.begin(), unused.end(), "procedure work"), 0);
    EXPECT_EQ(std::count(unused.begin(), unused.end(), "procedure oldwork"), 1);
    EXPECT_EQ(std::count(unused.begin(), unused.end(), "command-file MAIN.CMD"), 1);
  }
}

TEST_F(VqlintCliTest, ListsAndVariablesMayReachEveryObjectOfTheirKind) {
  write("PICK.CMD", "CHOOSE f FROM #FORMS\nPRINT .r\nEDIT ALL FROM .v\nENTER custform\n");
  EXPECT_EQ(lint({"--user", "BOSS", "DEFECTS", "PICK.CMD"}), kVqlintFindings);
  for (const std::string& finding : section(Section::kUnused))
    EXPECT_EQ(finding.rfind("command-file ", 0), 0u) << finding;
  EXPECT_TRUE(section(Section::kDangling).empty());
}

TEST_F(VqlintCliTest, TheExtensionMapComesFromTheCurrentDirectoryOrTheApplications) {
  write("app/START.CMD", "RUN sub.app\n");
  write("app/SUB.CMD", "RETURN\n");
  EXPECT_EQ(lint({"--user", "BOSS", "DEFECTS", "app/START.CMD"}), kVqlintFindings);
  EXPECT_EQ(section(Section::kNotFollowed), (std::vector<std::string>{"missing-file RUN sub.app"}));
  // The pair maps APP to CMD: sub.app is opened as sub.cmd in the application's directory.
  write("app/TAVO.CFG", std::string("3     CMDAPP") + std::string(162, '\0'));
  EXPECT_EQ(lint({"--user", "BOSS", "DEFECTS", "app/START.CMD"}), kVqlintFindings);
  EXPECT_TRUE(section(Section::kNotFollowed).empty());
  EXPECT_TRUE(section(Section::kUnused).size() > 0);
  for (const std::string& finding : section(Section::kUnused))
    EXPECT_NE(finding, "command-file SUB.CMD");
  // A configuration in the current directory comes first.
  write("TAVO.CFG", "3");
  EXPECT_EQ(lint({"--user", "BOSS", "DEFECTS", "app/START.CMD"}), kVqlintFindings);
  EXPECT_EQ(section(Section::kNotFollowed), (std::vector<std::string>{"missing-file RUN sub.app"}));
}

TEST_F(VqlintCliTest, NestingTooDeepIsATargetNotFollowed) {
  for (int i = 1; i <= 9; ++i)
    write("D" + std::to_string(i) + ".CMD", "RUN D" + std::to_string(i + 1) + ".CMD\n");
  write("D10.CMD", "RETURN\n");
  EXPECT_EQ(lint({"--user", "BOSS", "DEFECTS", "D1.CMD"}), kVqlintFindings);
  EXPECT_EQ(section(Section::kNotFollowed), (std::vector<std::string>{"too-deep RUN D10.CMD"}));
}

}  // namespace
