// tests/appxref/appxref_analysis_test.cpp: the analysis alone (analyse_application), as tools
// that check an application read it: no file written, the commands that name database objects
// kept with their words and lines, and error entries that keep their label slot, their file's
// display name and the whole statement.
#include <string>
#include <vector>

#include "appxref/driver.h"
#include "appxref/error_list.h"
#include "tests/appxref/appxref_fixture.h"

namespace {

class AppxrefAnalysisTest : public AppxrefDirTest {
 protected:
  // The run is reset before each analysis, so one test can call this twice and find only the
  // second call's commands and errors. The settings are filled in after the reset, and the result
  // is the analysis's own return code.
  int analyse(const std::string& start) {
    reset_run(&run_);
    run_.config.call_tree_wanted = true;
    run_.config.xref_level = 1;
    return analyse_application(&run_, std::nullopt, start);
  }
  // The kept commands as "file line kind word word ...".
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const CommandRecord& c : run_.commands) {
      std::string line = c.calling_file + " " + std::to_string(c.line) + " " +
                         std::to_string(c.kind);
      for (const std::string& w : c.words) line += " " + w;
      out.push_back(line);
    }
    return out;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(AppxrefAnalysisTest, CommandsNamingObjectsAreKeptWithTheirWordsAndLines) {
  write("main.cmd",
        "ENTER custform FROM cust.dat\n"
        "ENTER USING ordform FOR 2 ROWS\n"
        "ENTER VARIABLE a b USING askform\n"
        "LOAD orders\n"
        "1 2 3\n"
        "END\n"
        "LOAD product FROM prod.dat\n"
        "CHOOSE f FROM #FORMS\n"
        "PRINT custlist SORTED BY name\n"
        "EDIT ALL FROM bigorder; SELECT \"a b\" FROM cust\n"
        "RUN sub.cmd\n");
  write("sub.cmd", "BROWSE x FROM y\n");
  EXPECT_EQ(analyse("main.cmd"), 0);
  EXPECT_FALSE(exists("errlist.txt"));
  EXPECT_EQ(commands(), (Lines{"main.cmd 1 300 custform", "main.cmd 2 300 ordform",
                               "main.cmd 3 300 askform", "main.cmd 4 302 orders",
                               "main.cmd 7 302 product", "main.cmd 8 261 #FORMS",
                               "main.cmd 9 0 PRINT custlist SORTED BY name",
                               "main.cmd 10 0 EDIT ALL FROM bigorder",
                               "main.cmd 10 0 SELECT \"SCONST\" FROM cust",
                               "sub.cmd 1 0 BROWSE x FROM y"}));
}

TEST_F(AppxrefAnalysisTest, ErrorEntriesKeepTheirSlotFileAndWholeStatement) {
  // At 63 characters the statement is longer than the 50 that the entry's text keeps, so the
  // checks can tell the cut text from the whole statement.
  std::string long_choice = "CHOOSE a FROM b c d e f g h i j k l m n o p q r s t u v w x y z";
  write("main.cmd", long_choice + "\n");
  EXPECT_EQ(analyse("main.cmd"), 0);
  ASSERT_EQ(run_.errors.entries.size(), 1u);
  const ErrorEntry& syntax = run_.errors.entries[0];
  EXPECT_EQ(syntax.label_slot, kLabelSyntax);
  EXPECT_EQ(syntax.source_name, "main.cmd");
  EXPECT_EQ(syntax.statement, long_choice);
  EXPECT_EQ(syntax.text, long_choice.substr(0, 50));

  // Two ways for RUN to fail: the first names a file that does not exist, the second a file that
  // exists but has no block called nothere. Neither stops the analysis, which still returns 0, and
  // the second error is charged to the calling line in main.cmd, not to procs.cmd.
  write("main.cmd", "RUN missing.cmd\nRUN nothere IN procs.cmd\n");
  write("procs.cmd", "$COMMAND\nother\nQUIT\n");
  EXPECT_EQ(analyse("main.cmd"), 0);
  ASSERT_EQ(run_.errors.entries.size(), 2u);
  EXPECT_EQ(run_.errors.entries[0].label_slot, kLabelMissing);
  EXPECT_EQ(run_.errors.entries[0].statement, "RUN missing.cmd");
  EXPECT_EQ(run_.errors.entries[1].label_slot, kLabelNoProcedure);
  EXPECT_EQ(run_.errors.entries[1].source_name, "main.cmd");
  EXPECT_EQ(run_.errors.entries[1].line, 2);
}

TEST_F(AppxrefAnalysisTest, AStartFileThatCannotBeOpenedEndsTheAnalysis) {
  // Unlike a missing file named by RUN, a missing start file gives a nonzero result.
  EXPECT_EQ(analyse("nothere.cmd"), 9);
  // This start file exists but begins with $COMMAND, which gives 10 instead of 9.
  write("main.cmd", "$COMMAND\nx\n");
  EXPECT_EQ(analyse("main.cmd"), 10);
}

}  // namespace
