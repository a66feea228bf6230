// tests/appxref/appxref_grammar_test.cpp: what the parser records for the commands of the
// language, read from the call tree and the error list of whole analyses: the RUN forms, QUIT,
// COPY, RENAME, CHOOSE, RECORD OFF, DEFINE, unmodelled commands, device-led lines, syntax errors
// and their recovery, the limits of the command file stack, and inputs that must not hang.
#include <string>
#include <vector>

#include "tests/appxref/appxref_fixture.h"

namespace {

class AppxrefGrammarTest : public AppxrefDirTest {
 protected:
  // Every node after the start node but the level-closing ones, as
  // "kind procedure file calling-file line" ("-" for a missing text).
  std::vector<std::string> nodes() const {
    std::vector<std::string> out;
    for (size_t i = 2; i < run_.model.tree.nodes.size(); ++i) {
      const CallNode& n = run_.model.tree.nodes[i];
      if (n.kind == 0) continue;
      out.push_back(std::to_string(n.kind) + " " + n.procedure.value_or("-") + " " +
                    n.file.value_or("-") + " " + n.calling_file.value_or("-") + " " +
                    std::to_string(n.line));
    }
    return out;
  }
  // The error entries as "file line text".
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const ErrorEntry& e : run_.model.errors)
      out.push_back(e.label + ": " + e.file_name + " " + std::to_string(e.line) + " " + e.text);
    return out;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(AppxrefGrammarTest, RunForms) {
  write("main.cmd", "RUN sub IN procs.cmd\nRUN menu1\nRUN menu1.cmd\nRUN .x\n");
  write("procs.cmd", "$COMMAND\nsub\nQUIT\n");
  write("menu1.cmd", "QUIT\n");
  EXPECT_EQ(run_plain("main.cmd"), 1);
  EXPECT_EQ(nodes(), (Lines{"257 sub procs.cmd main.cmd 1", "284 - - procs.cmd 3",
                            "257 menu1 main.cmd main.cmd 2", "257 - menu1.cmd main.cmd 3",
                            "284 - - menu1.cmd 1", "257 .x main.cmd main.cmd 4"}));
  EXPECT_EQ(errors(), (Lines{"missing: main 2 RUN menu1", "missing: main 4 RUN .x"}));
}

TEST_F(AppxrefGrammarTest, QuitToFollowsTheFileAndQuitAloneNamesNothing) {
  write("main.cmd", "QUIT TO other.cmd\n");
  write("other.cmd", "DISPLAY x\nQUIT\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes(), (Lines{"283 - other.cmd main.cmd 1", "262 x other.cmd other.cmd 1",
                            "284 - - other.cmd 2"}));
  EXPECT_EQ(tree_lines(), crlf("    0     RUN main.cmd\n"
                               "    1        QUIT TO other.cmd\n"
                               "    2           QUIT\n"));
}

TEST_F(AppxrefGrammarTest, ReferenceCommandsAndTheirNodes) {
  write("main.cmd",
        "COPY a.dat b.dat\n"
        "SET VAR x = 1\n"
        "CHOOSE v FROM #DATABASE\n"
        "CHOOSE v FROM mainmenu AT 2 10\n"
        "RECORD OFF\n"
        "RENAME FORM custform TO custf2\n"
        "RENAME old.dat new.dat\n"
        "ENTER custform FROM orders.dat\n"
        "LOAD customer FROM cust.dat\n"
        "OUTPUT report.lst WITH SCREEN\n"
        "OUTPUT PRINTER\n"
        "ZIP ROLLOUT edit notes.txt\n"
        "CALL prog USING a b\n"
        "VIEW BIGORDER\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes(), (Lines{"296 - a.dat main.cmd 1", "296 - b.dat main.cmd 1",
                            "261   main.cmd 3", "261 mainmenu main.cmd main.cmd 4",
                            "304 - OFF main.cmd 5", "285 - old.dat main.cmd 7",
                            "285 - new.dat main.cmd 7", "300 - orders.dat main.cmd 8",
                            "302 - cust.dat main.cmd 9", "310 - report.lst main.cmd 10",
                            "260 - edit main.cmd 12", "259 - prog main.cmd 13"}));
  EXPECT_TRUE(run_.model.errors.empty());
  // Only the first node of a COPY or RENAME carries the statement.
  EXPECT_TRUE(run_.model.tree.nodes[2].text.has_value());
  EXPECT_FALSE(run_.model.tree.nodes[3].text.has_value());
}

// DEFINE's node has the line the command began on; a RUN inside its body is no command.
TEST_F(AppxrefGrammarTest, DefineBodyIsNotParsedAsCommands) {
  write("main.cmd", "DISPLAY a\nDEFINE macro\nRUN gone.cmd\nEND\nDISPLAY b\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes(), (Lines{"262 a main.cmd main.cmd 1", "313 - macro main.cmd 2",
                            "262 b main.cmd main.cmd 5"}));
}

// After a line led by a device name the keyword state is not reset: the next line's command is
// known only when its first three letters name it.
TEST_F(AppxrefGrammarTest, DeviceLedLineLeavesTheKeywordStateAlone) {
  write("main.cmd", "PRINTER ON\nRENAME a.dat b.dat\nRUN x.cmd\nRENAME c.dat d.dat\n");
  EXPECT_EQ(run_plain("main.cmd"), 1);
  EXPECT_EQ(nodes(), (Lines{"257 - x.cmd main.cmd 3", "285 - c.dat main.cmd 4",
                            "285 - d.dat main.cmd 4"}));
}

TEST_F(AppxrefGrammarTest, SyntaxErrorIsWrittenOnceWithItsWholeStatement) {
  write("main.cmd",
        "RUN a.cmd b c d\n"      // error inside the statement: written at its end
        "DISPLAY x\n"
        "INPUT\n"                // error at the line end: written at once
        "DISPLAY y\n"
        "RUN;QUIT\n"             // at a ";": written at once, the next statement is kept
        "RUNNER RUN x\n"         // inside an unmodelled command: nothing
        "DISPLAY last\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(errors(), (Lines{"syntax: main 1 RUN a.cmd b c d", "syntax: main 3 INPUT",
                             "syntax: main 5 RUN"}));
  EXPECT_EQ(nodes(), (Lines{"262 x main.cmd main.cmd 2", "262 y main.cmd main.cmd 4",
                            "284 - - main.cmd 5", "262 last main.cmd main.cmd 7"}));
}

// Until three tokens have been shifted after an error, a further error is not reported.
TEST_F(AppxrefGrammarTest, ErrorsCloseBehindAnotherAreNotReported) {
  write("main.cmd", "INPUT\nINPUT\nQUIT\nINPUT\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(errors(), (Lines{"syntax: main 1 INPUT", "syntax: main 4 INPUT"}));
}

// A syntax error at the end of a called file: the entry is written at once and the file is left
// as usual.
TEST_F(AppxrefGrammarTest, SyntaxErrorAtTheEndOfAFile) {
  write("main.cmd", "RUN sub.cmd\nDISPLAY after\n");
  write("sub.cmd", "RUN");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(errors(), (Lines{"syntax: sub 1 RUN"}));
  EXPECT_EQ(nodes(), (Lines{"257 - sub.cmd main.cmd 1", "262 after main.cmd main.cmd 2"}));
}

// A LOAD whose body has an error and runs into the end of a called file: the implied END is given
// once, so the recovery reaches the end of the file.
TEST_F(AppxrefGrammarTest, BrokenLoadAtTheEndOfAFileDoesNotHang) {
  write("main.cmd", "RUN sub.cmd\nDISPLAY after\n");
  write("sub.cmd", "LOAD t\n1 FROM x");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(errors(), (Lines{"syntax: sub 2 1 FROM x"}));
  EXPECT_EQ(nodes().back(), "262 after main.cmd main.cmd 2");
}

// A character 4 inside a LOAD body ends it like the end of the file would; a LOAD after it still
// has its END implied at the real end of the file.
TEST_F(AppxrefGrammarTest, EachLoadHasItsOwnImpliedEnd) {
  write("main.cmd", "RUN sub.cmd\nDISPLAY after\n");
  write("sub.cmd", "LOAD a\n1\x04\nLOAD b\n2\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes().back(), "262 after main.cmd main.cmd 2");
  // A LOAD whose word came after a continued "+" is not known by its first three letters: the
  // end of the file still closes its body.
  write("sub.cmd", "+\nLOAD t\n1 2\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes().back(), "262 after main.cmd main.cmd 2");
  // ... also when an earlier LOAD's END was already implied by a character 4.
  write("sub.cmd", "LOAD a\nFROM\x04\n+\nLOAD t\n1\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes().back(), "262 after main.cmd main.cmd 2");
}

// A LOAD or DEFINE body that runs into the end of its file is closed by the implied END and then
// ended by the file's end, however its last line ends: no syntax error, in the start file or in
// a called one.
TEST_F(AppxrefGrammarTest, BodyRunningIntoTheEndOfAFileIsNoError) {
  const char* const bodies[] = {"LOAD t\n1 2\n", "LOAD t\n1 2", "LOAD t\n1 2 ",
                                "DEFINE m\nx *(note)", "DEFINE m\nx \"text\"", "DEFINE m\nx"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    write("sub.cmd", body);
    write("main.cmd", "RUN sub.cmd\nDISPLAY after\n");
    EXPECT_EQ(run_plain("main.cmd"), 0);
    EXPECT_EQ(errors(), Lines{});
    EXPECT_EQ(nodes().back(), "262 after main.cmd main.cmd 2");
    write("main.cmd", std::string("DISPLAY before\n") + body);
    EXPECT_EQ(run_plain("main.cmd"), 0);
    EXPECT_EQ(errors(), Lines{});
  }
}

// The word that the end of a file ends is kept, also inside a LOAD: a last line without a line
// end is read like any other.
TEST_F(AppxrefGrammarTest, LastWordOfAFileWithoutLineEndIsKept) {
  write("sub.cmd", "LOAD customer FROM cust.dat");
  write("main.cmd", "RUN sub.cmd\nLOAD orders WITH ord");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(errors(), Lines{});
  EXPECT_EQ(nodes(), (Lines{"257 - sub.cmd main.cmd 1", "302 - cust.dat sub.cmd 1"}));
}

// $SCREEN (SCREEN, CON) with nothing after it is a section header, which ends the file.
TEST_F(AppxrefGrammarTest, ScreenAloneIsASectionHeader) {
  write("main.cmd", "RUN sub.cmd\nDISPLAY after\n");
  write("sub.cmd", "DISPLAY a\nSCREEN\nDISPLAY b\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes(), (Lines{"257 - sub.cmd main.cmd 1", "262 a sub.cmd sub.cmd 1",
                            "262 after main.cmd main.cmd 2"}));
}

TEST_F(AppxrefGrammarTest, ContinuedStatementIsOneNode) {
  write("main.cmd", "RUN gone.cmd +\n   USING x y\n");
  EXPECT_EQ(run_plain("main.cmd"), 1);
  EXPECT_EQ(tree_lines(), crlf("    0     RUN main.cmd\n"
                               "    2        RUN gone.cmd USING x y (missing)\n"));
}

// Targets at depths 2 to 9 open; a RUN inside the ninth file is refused and that file is read on.
TEST_F(AppxrefGrammarTest, NineFilesDeepIsTheLimit) {
  for (int i = 1; i <= 10; ++i)
    write("f" + std::to_string(i) + ".cmd",
          "RUN f" + std::to_string(i + 1) + ".cmd\nDISPLAY d" + std::to_string(i) + "\n");
  EXPECT_EQ(run_plain("f1.cmd"), 0);
  EXPECT_EQ(errors(), (Lines{"too deep: f9 1 RUN f10.cmd"}));
  std::vector<std::string> n = nodes();
  ASSERT_EQ(n.size(), 18u);
  EXPECT_EQ(n[8], "257 - f10.cmd f9.cmd 1");
  EXPECT_EQ(n[9], "262 d9 f9.cmd f9.cmd 2");
  EXPECT_EQ(read("KY_files.tmp").find("f10"), std::string::npos);
}

TEST_F(AppxrefGrammarTest, RecursionIsRefusedButAnotherProcedureOfTheSameFileRuns) {
  write("main.cmd", "RUN main.cmd\nRUN a IN procs.cmd\n");
  write("procs.cmd", "$COMMAND\na\nRUN b IN procs.cmd\nRUN a IN PROCS.CMD\n$COMMAND\nb\nQUIT\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(errors(), (Lines{"recursive: main 1 RUN main.cmd",
                             "recursive: procs 4 RUN a IN PROCS.CMD"}));
  EXPECT_EQ(nodes()[2], "257 b procs.cmd procs.cmd 3");
}

// Every call is followed, so procedures that run each other ten times over eight levels would be
// read 10^8 times; past the read budget further targets are refused as nested too deeply.
TEST_F(AppxrefGrammarTest, ReadBudgetStopsRunawayExpansion) {
  std::string procs;
  for (int level = 1; level <= 8; ++level) {
    procs += "$COMMAND\np" + std::to_string(level) + "\n";
    for (int call = 0; call < 10; ++call)
      procs += "RUN p" + std::to_string(level + 1) + " IN procs.cmd\n";
  }
  write("procs.cmd", procs + "$COMMAND\np9\nQUIT\n");
  write("main.cmd", "RUN p1 IN procs.cmd\nDISPLAY after\n");
  run_.options.read_budget = 20000;
  EXPECT_EQ(run_plain("main.cmd"), 0);
  ASSERT_FALSE(run_.model.errors.empty());
  EXPECT_EQ(run_.model.errors[0].label, "too deep");
  EXPECT_LT(run_.model.chars_read, 40000);
  EXPECT_EQ(nodes().back(), "262 after main.cmd main.cmd 2");
}

TEST_F(AppxrefGrammarTest, ReadBudgetEndsAFileThatNeverEnds) {
  write("main.cmd", "RUN \\dev\\zero\nDISPLAY after\n");
  run_.options.read_budget = 100000;
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes().back(), "262 after main.cmd main.cmd 2");
}

// A failed procedure search closes the file and leaves the caller's next statement to be read as
// if no search had happened.
TEST_F(AppxrefGrammarTest, MissingProcedureLeavesTheCallerAsItWas) {
  write("main.cmd", "RUN p IN procs.cmd\nRUN sub.cmd\n");
  write("procs.cmd", "$MENU\nm1\n(x\n$COMMAND\nq\n");
  write("sub.cmd", "DISPLAY inner\n");
  EXPECT_EQ(run_plain("main.cmd"), 2);
  EXPECT_EQ(errors(), (Lines{"no procedure: main 1 RUN p IN procs.cmd"}));
  EXPECT_EQ(nodes(), (Lines{"257 p procs.cmd main.cmd 1", "257 - sub.cmd main.cmd 2",
                            "262 inner sub.cmd sub.cmd 1"}));
}

// The note that a line was counted at a ";" belongs to the file being read.
TEST_F(AppxrefGrammarTest, SemicolonBeforeAFileChangeShiftsNoLineNumbers) {
  write("main.cmd", "RUN a.cmd;\nDISPLAY m\n");
  write("a.cmd", "DISPLAY a1\nDISPLAY a2\n");
  EXPECT_EQ(run_plain("main.cmd"), 0);
  EXPECT_EQ(nodes(), (Lines{"257 - a.cmd main.cmd 1", "262 a1 a.cmd a.cmd 1",
                            "262 a2 a.cmd a.cmd 2", "262 m main.cmd main.cmd 2"}));
}

}  // namespace
