// tests/appxref/appxref_run_test.cpp: whole analyses of small applications, with byte-exact
// listings: the output file, "errlist.txt", "xrefout.txt" and the two work files; the exit codes
// of the frame; the modes of the call tree and cross-reference arguments.
#include <string>

#include "tests/support/data_dir_setting.h"
#include "tests/appxref/appxref_fixture.h"

namespace {

const std::string kSH = "\x11SH\x10", kEH = "\x11" "EH\x10", kCL = "\x11" "CL\x10",
                  kTC = "\x11TC\x10", kSB = "\x11SB\x10", kEB = "\x11" "EB\x10";

// The start of every heading: the quoted start command, the start file line, run date and page.
std::string heading_common(const std::string& command, const std::string& file_line) {
  return kCL + "Start: \"" + command + "\"\n\n" + file_line + "\nRun: 02/07/94\nPage %d\n\n";
}

class AppxrefRunTest : public AppxrefDirTest {};

// A missing x.cmd two levels down: the call tree shows it cut and labelled, the error list names
// the calling file, and the exit code is 1.
TEST_F(AppxrefRunTest, MissingFileTwoLevelsDownIsListedEverywhere) {
  write("TAVO.CFG", "2");
  write("main.cmd", "SET MESSAGES OFF\nOPEN SHOP\nDISPLAY welcome\nRUN sub.cmd\nQUIT\n");
  write("sub.cmd",
        "CHOOSE choice FROM menu1\n"
        "RUN x.cmd USING customer orders products quantities prices totals\n");
  set_file_time("main.cmd", 1994, 2, 1, 14, 5);
  ASSERT_EQ(run_plain("main.cmd"), 1);

  const std::string file_line3 = "Date:  02/01/94  02:05pm         60 bytes";
  const std::string file_line2 = "Date:  02/01/94  02:05pm        60 bytes";
  const std::string error_list =
      kSH + kCL + "ERROR LIST\n" + heading_common("RUN main.cmd", file_line3) + "E1\nE2\n\n" +
      kEH + kTC + "Errors found\n" + kSB + "\n" + kEB + "\n" + kSB + "missing\n" +
      "sub       2     RUN x.cmd USING customer orders products quantitie\n" + kEB + "\n" + kSB +
      kEB + "\n";
  const std::string xref =
      kSH + kCL + "XREF\n" + heading_common("RUN main.cmd", file_line2) + "X1\nX2\n" +
      "------------  ------------  ---  ------------  ---------------------------------\n" +
      kEH + kTC + "Xref of main.cmd\n" +
      "\n"
      "menu1         sub.cmd       CHO  sub.cmd       1\n"
      "SHOP                        OPE  main.cmd      2\n"
      "sub.cmd                     RUN  main.cmd      4\n"
      "welcome       main.cmd      DIS  main.cmd      3\n"
      "x.cmd                       RUN  sub.cmd       2\n";
  const std::string tree =
      kSH + kCL + "TREE\n" + heading_common("RUN main.cmd", file_line3) + "T1\nT2\nT3\n" +
      "-------   " + std::string(70, '-') + "\n" + kEH + kTC + "Tree of main.cmd\n" +
      "    0     RUN main.cmd\n"
      "    4       RUN sub.cmd\n"
      "    2         RUN x.cmd USING customer orders products quantities pr (missing)\n"
      "    5       QUIT\n";
  EXPECT_EQ(read("errlist.txt"), crlf(error_list));
  EXPECT_EQ(read("xrefout.txt"), crlf(xref));
  EXPECT_EQ(read("OUT.LST"), crlf(tree + xref + error_list));
  EXPECT_EQ(read("KY_files.tmp"), crlf("main.cmd\nsub.cmd\n"));
  EXPECT_EQ(read("KY_XREF.tmp"),
            crlf("(null)\nmain.cmd\n~~~~\n1\n0\n"
                 "(null)\nSHOP\nmain.cmd\n305\n2\n"
                 "welcome\nmain.cmd\nmain.cmd\n262\n3\n"
                 "(null)\nsub.cmd\nmain.cmd\n257\n4\n"
                 "menu1\nsub.cmd\nsub.cmd\n261\n1\n"
                 "(null)\nx.cmd\nsub.cmd\n257\n2\n"
                 "(null)\n(null)\nmain.cmd\n284\n5\n"));
  // The same facts as data.
  ASSERT_EQ(run_.model.errors.size(), 1u);
  EXPECT_EQ(run_.model.errors[0].file_name, "sub");
  EXPECT_EQ(run_.xref_records.size(), 5u);
}

TEST_F(AppxrefRunTest, OutputFileIsAppendedTo) {
  write("OUT.LST", "earlier listing\r\n");
  write("main.cmd", "QUIT\n");
  ASSERT_EQ(run({"80", "1", "0", "OUT.LST", "", "main.cmd"}), 0);
  std::string out = read("OUT.LST");
  EXPECT_EQ(out.substr(0, 17 + kSH.size()), "earlier listing\r\n" + kSH);
  EXPECT_EQ(tree_lines(), crlf("    0     RUN main.cmd\n    1        QUIT\n"));
  EXPECT_FALSE(exists("xrefout.txt"));
}

// Without errors the output file gets no error list, although "errlist.txt" holds its heading;
// with neither listing wanted it gets only the error list.
TEST_F(AppxrefRunTest, ListingsCopiedIntoTheOutputFollowTheModes) {
  write("main.cmd", "DISPLAY hello\n");
  ASSERT_EQ(run_plain("main.cmd"), 0);
  std::string out = read("OUT.LST");
  EXPECT_NE(out.find("TREE"), std::string::npos);
  EXPECT_NE(out.find("XREF"), std::string::npos);
  EXPECT_EQ(out.find("ERROR"), std::string::npos);
  EXPECT_EQ(error_entries(), crlf(kEB + "\n"));

  std::filesystem::remove(dir_ + "/OUT.LST");
  std::filesystem::remove(dir_ + "/xrefout.txt");
  write("main.cmd", "RUN gone.cmd\n");
  ASSERT_EQ(run({"80", "0", "0", "OUT.LST", "", "main.cmd"}), 1);
  EXPECT_EQ(read("OUT.LST"), read("errlist.txt"));
  EXPECT_FALSE(exists("xrefout.txt"));
}

// With the call tree off and a cross-reference level above 1 only the start file is read: its
// targets get nodes that are not found and no error entries.
TEST_F(AppxrefRunTest, LevelTwoWithoutTreeFollowsNothing) {
  write("main.cmd", "RUN sub.cmd\nRUN gone.cmd\n");
  write("sub.cmd", "DISPLAY inner\n");
  ASSERT_EQ(run({"80", "0", "2", "OUT.LST", "", "main.cmd"}), 0);
  EXPECT_EQ(xref_lines(), crlf("\n"
                               "gone.cmd                    RUN  main.cmd      2\n"
                               "sub.cmd                     RUN  main.cmd      1\n"));
  EXPECT_EQ(read("KY_files.tmp"), crlf("main.cmd\n"));
  EXPECT_FALSE(run_.model.errors_listed);
}

TEST_F(AppxrefRunTest, ExitCodesOfTheFrame) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
  };
  write("main.cmd", "QUIT\n");
  write("procs.cmd", "$COMMAND p\nQUIT\n");  // a name on the header's own line is not found
  const Case cases[] = {
      {"two arguments", {"80", "1"}, 999},
      {"five arguments", {"80", "1", "1", "OUT.LST", ""}, 999},
      {"eight without IN", {"80", "1", "1", "OUT.LST", "", "p", "AT", "main.cmd"}, 999},
      {"start file missing", {"80", "1", "1", "OUT.LST", "", "none.cmd"}, 9},
      {"procedure not in the start file", {"80", "1", "1", "OUT.LST", "", "p", "in", "procs.cmd"}, 9},
      {"output is a directory", {"80", "1", "1", "sub", "", "main.cmd"}, 4},
  };
  std::filesystem::create_directory(dir_ + "/sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.args), c.code);
  }
}

TEST_F(AppxrefRunTest, ArgumentsAreRefusedBeforeAnyFileIsTouched) {
  std::filesystem::remove(dir_ + "/ky_call.msg");
  DataDirSetting only_current_directory;
  EXPECT_EQ(run({"80", "1"}), 999);
  EXPECT_FALSE(exists("errlist.txt"));
  EXPECT_EQ(run({"80", "1", "1", "OUT.LST", "", "main.cmd"}), 1);  // no message file
}

TEST_F(AppxrefRunTest, MissingConfigurationEndsWithEightAndNoListing) {
  std::filesystem::remove(dir_ + "/TAVO.CFG");
  write("main.cmd", "QUIT\n");
  EXPECT_EQ(run_plain("main.cmd"), 8);
  EXPECT_FALSE(exists("errlist.txt"));
  EXPECT_FALSE(exists("OUT.LST"));
}

TEST_F(AppxrefRunTest, MissingStartFileLeavesTheErrorListHeadingOnly) {
  EXPECT_EQ(run_plain("none.cmd"), 9);
  std::string list = read("errlist.txt");
  EXPECT_EQ(list.substr(list.size() - 4), kSB);  // the heading ends, nothing follows
  EXPECT_NE(list.find(crlf("Date: " + std::string(28, ' ') + "0 bytes\n")), std::string::npos);
  EXPECT_FALSE(exists("OUT.LST"));
}

TEST_F(AppxrefRunTest, DollarRulesOfTheFirstWord) {
  write("plain.cmd", "$COMMAND\nmain\nQUIT\n");
  EXPECT_EQ(run_plain("plain.cmd"), 10);
  write("procs.cmd", "\n$COMMAND\nmain\nQUIT\n");
  EXPECT_EQ(run({"80", "1", "1", "OUT.LST", "", "main", "IN", "procs.cmd"}), 2);
}

TEST_F(AppxrefRunTest, WriteFailureEndsWithFour) {
  write("main.cmd", "QUIT\n");
  EXPECT_EQ(run({"80", "1", "1", "/dev/full", "", "main.cmd"}), 4);
}

// The procedure form: the start node names the procedure, the procedure ends at the next header.
TEST_F(AppxrefRunTest, ProcedureFormStartsInTheNamedProcedure) {
  write("procs.cmd",
        "$COMMAND\nfirst\nRUN never.cmd\n"
        "$COMMAND\nmain\nDISPLAY screen1\nRUN sub\n"
        "$COMMAND\nsub\nQUIT\n");
  ASSERT_EQ(run({"80", "1", "1", "OUT.LST", "", "main", "in", "procs.cmd"}), 1);
  EXPECT_EQ(tree_lines(), crlf("    0     RUN main IN procs.cmd\n"
                               "    7        RUN sub (missing)\n"));
  EXPECT_EQ(xref_lines(), crlf("\n"
                               "screen1       procs.cmd     DIS  procs.cmd     6\n"
                               "sub           procs.cmd     RUN  procs.cmd     7\n"));
}

// The extension map: a target written x.app is opened as x.cmd, shown as written.
TEST_F(AppxrefRunTest, MappedExtensionsOpenOneNameAndShowTheOther) {
  write("TAVO.CFG", std::string("3     CMDAPP") + std::string(162, '\0'));
  write("main.cmd", "RUN sub.app\n");
  write("sub.cmd", "DISPLAY inner\n");
  ASSERT_EQ(run_plain("main.app"), 0);
  EXPECT_EQ(tree_lines(), crlf("    0     RUN main.app\n    1        RUN sub.app\n"));
  EXPECT_EQ(read("KY_files.tmp"), crlf("main.CMD\nsub.CMD\n"));
  EXPECT_EQ(xref_lines(), crlf("\n"
                               "inner         sub.app       DIS  sub.app       1\n"
                               "sub.app                     RUN  main.app      1\n"));
}

// DirPrefix goes before bare names; names with a directory or a leading "." are used as written.
TEST_F(AppxrefRunTest, DirPrefixIsPutBeforeBareNamesOnly) {
  write("app/main.cmd", "RUN sub.cmd\nRUN app\\other.cmd\n");
  write("app/sub.cmd", "QUIT\n");
  write("app/other.cmd", "QUIT\n");
  ASSERT_EQ(run({"80", "1", "0", "OUT.LST", "app/", "main.cmd"}), 0);
  EXPECT_EQ(read("KY_files.tmp"), crlf("app/main.cmd\napp/sub.cmd\napp\\other.cmd\n"));
}

// A file run three times is listed once; a target that was not opened is not listed.
TEST_F(AppxrefRunTest, FileListNamesEachOpenedFileOnce) {
  write("main.cmd", "RUN sub.cmd\nRUN SUB.CMD\nRUN sub.cmd\nRUN gone.cmd\nINPUT data.cmd\n");
  write("sub.cmd", "QUIT\n");
  write("data.cmd", "QUIT\n");
  ASSERT_EQ(run_plain("main.cmd"), 1);
  EXPECT_EQ(read("KY_files.tmp"), crlf("main.cmd\nsub.cmd\ndata.cmd\n"));
}

// The last failed target decides the exit code.
TEST_F(AppxrefRunTest, LastFailureDecidesTheExitCode) {
  write("procs.cmd", "$COMMAND\np\nQUIT\n");
  write("main.cmd", "RUN gone.cmd\nRUN q IN procs.cmd\n");
  EXPECT_EQ(run_plain("main.cmd"), 2);
  write("main.cmd", "RUN q IN procs.cmd\nRUN gone.cmd\n");
  EXPECT_EQ(run_plain("main.cmd"), 1);
}

TEST_F(AppxrefRunTest, TwoRunsInOneProcessShareNothing) {
  write("main.cmd", "RUN gone.cmd\n(\n");
  ASSERT_EQ(run_plain("main.cmd"), 1);
  std::string first = read("OUT.LST");
  std::filesystem::remove(dir_ + "/OUT.LST");
  ASSERT_EQ(run_plain("main.cmd"), 1);
  EXPECT_EQ(read("OUT.LST"), first);
  EXPECT_EQ(run_.model.errors.size(), 2u);
}

}  // namespace
