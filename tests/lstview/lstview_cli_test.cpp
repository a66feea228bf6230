// tests/lstview/lstview_cli_test.cpp: the lstview program run as a separate process: the three
// renderings reach the output file or standard output unchanged, standard input as a listing,
// and the exit codes and messages of wrong command lines, unreadable listings and unwritable
// output.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/lstview/listing_fixture.h"
#include "tools/lstview/html_page.h"
#include "tools/lstview/findings_report.h"
#include "tools/lstview/listing_parser.h"
#include "tools/lstview/markdown_page.h"
#include "tools/lstview/section_roles.h"
#include "tools/lstview/text_pages.h"

namespace {

// Drives the built lstview through the shell and compares its output, files and exit code with
// what the parsing and rendering functions give when called directly here. Each test gets its own
// temporary directory with a fixture report in it; the fixture's helper sends both output streams
// to files there and returns them with the exit code. As the expected pages come from the same
// renderers, these tests check options, file handling and delivery, not how a page looks.
struct ToolRun {
  int exit_code = -1;
  std::string out, err;
};

class LstviewCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array. dir_ is set
    // only once the directory exists.
    char pattern[] = "/tmp/lstview-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    report_ = dir_ + "/REPORT.TXT";
    // The temporary stream closes at the end of the statement, so the report is complete on disk
    // before lstview opens it.
    std::ofstream(report_, std::ios::binary) << fixture_listing("shop_report.lsx");
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Runs lstview with the arguments (each quoted for the shell), standard input from stdin_path.
  ToolRun lstview(const std::vector<std::string>& args,
                  const std::string& stdin_path = "/dev/null") {
    // Single quotes keep blanks and shell characters literal, so no argument may contain a single
    // quote itself.
    std::string command = "'" VESPRA_BUILD_DIR "/tools/lstview/lstview'";
    for (const std::string& a : args) command += " '" + a + "'";
    // Each run overwrites these two files, so tests must not use the names out and err in dir_ for
    // anything else.
    command += " <'" + stdin_path + "' >'" + dir_ + "/out' 2>'" + dir_ + "/err'";
    ToolRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, which has to be unpacked to get the exit code. -1 stands
    // for a shell that could not be started or did not exit normally.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_whole_file(dir_ + "/out");
    run.err = read_whole_file(dir_ + "/err");
    return run;
  }

  std::string dir_, report_;
};

TEST_F(LstviewCli, RenderingsReachTheirDestination) {
  // The name given here must be the path passed on the command line, because the pages show it.
  const std::vector<Listing> listings = {
      parse_listing(report_, fixture_listing("shop_report.lsx"))};
  ToolRun text = lstview({report_});
  EXPECT_EQ(text.exit_code, 0) << text.err;
  // Without options the program must behave as with a page length of 60 and no form feeds.
  EXPECT_EQ(text.out, render_text(listings, {60, false}));
  ToolRun paged = lstview({"--lines", "24", "--form-feed", report_});
  EXPECT_EQ(paged.out, render_text(listings, {24, true}));
  ToolRun html = lstview({report_, "--html", "--output", dir_ + "/report.html"});
  EXPECT_EQ(html.exit_code, 0) << html.err;
  EXPECT_EQ(html.out, "");
  EXPECT_EQ(read_whole_file(dir_ + "/report.html"), render_html(listings, 60));
  ToolRun md = lstview({"--markdown", "--lines", "0", "-o", dir_ + "/report.md", report_});
  EXPECT_EQ(md.exit_code, 0) << md.err;
  EXPECT_EQ(read_whole_file(dir_ + "/report.md"), render_markdown(listings, 0));
  // Standard input is read for "-" and named so in the page.
  ToolRun piped = lstview({"--html", "-"}, report_);
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_NE(piped.out.find("<h1>standard input</h1>"), std::string::npos);
  // The listing itself is never touched.
  EXPECT_EQ(read_whole_file(report_), fixture_listing("shop_report.lsx"));
}

// The three kinds of file are named together. The expected page is rebuilt with the vqlint report
// kept apart from the listings and the command file marked as source.
TEST_F(LstviewCli, ApplicationPageTakesVqlintReportsAndCommandFiles) {
  const std::string lint = dir_ + "/lint.json", main = dir_ + "/MAIN.CMD";
  const std::string report = R"({"counts": {}, "database": "SHOP", "start": "RUN MAIN.CMD",
      "user": "", "total": 1, "findings": [{"section": "dangling", "kind": "form",
      "name": "F", "file": "MAIN.CMD", "line": 2, "text": "ENTER names form F"}]})";
  std::ofstream(lint, std::ios::binary) << report;
  std::ofstream(main, std::ios::binary) << "OPEN SHOP\r\nENTER F\r\n";
  ToolRun page = lstview({"--application", "-o", dir_ + "/app.html", report_, lint, main});
  EXPECT_EQ(page.exit_code, 0) << page.err;
  std::vector<Listing> listings = {parse_listing(report_, fixture_listing("shop_report.lsx")),
                                   parse_listing(main, "OPEN SHOP\r\nENTER F\r\n")};
  mark_as_source(&listings.back());
  std::vector<FindingsReport> reports(1);
  ASSERT_TRUE(parse_findings_report(lint, report, &reports[0]));
  const std::string html = read_whole_file(dir_ + "/app.html");
  EXPECT_EQ(html, render_html(listings, 60, "", {true, &reports}));
  EXPECT_NE(html.find("<a href=\"#s7-l2\">MAIN.CMD:2</a>"), std::string::npos);
  // The listings' page takes the same files as text.
  ToolRun plain = lstview({"--html", lint, main});
  EXPECT_EQ(plain.exit_code, 0) << plain.err;
  // Without --application the findings heading must be absent, although the same vqlint file is
  // named.
  EXPECT_EQ(plain.out.find("vqlint findings"), std::string::npos);
  EXPECT_NE(plain.out.find("ENTER F"), std::string::npos);
}

TEST_F(LstviewCli, FailuresHaveExitCodesAndReasons) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;  // start of the first line of standard error
  };
  const std::string missing_dir = dir_ + "/no/such/dir/out.html";
  const Case cases[] = {
      {{}, 2, "lstview: no listing named"},
      {{"--frames", report_}, 2, "lstview: unknown option --frames"},
      {{"--lines", "5", report_}, 2, "lstview: --lines takes 0 or a page length from 10 to 10000"},
      {{"--lines", "60x", report_}, 2, "lstview: --lines takes"},
      {{"--html", "--markdown", report_}, 2, "lstview: choose one of"},
      {{"--application", "--html", report_}, 2, "lstview: choose one of"},
      {{"--output"}, 2, "lstview: --output takes a file name"},
      {{dir_ + "/NOPE.TXT"}, 1, "lstview: cannot read "},
      {{dir_}, 1, "lstview: cannot read "},
      {{"-o", missing_dir, report_}, 3, "lstview: cannot create "},
      {{"-o", dir_, report_}, 3, "lstview: cannot create "},
      // An output that is one of the listings read, by any name, is refused as a wrong command.
      {{"-o", report_, report_}, 2, "lstview: will not write over "},
      {{report_, "--output", dir_ + "/./" + std::filesystem::path(report_).filename().string()}, 2,
       "lstview: will not write over "},
  };
  const std::string listing_before = read_whole_file(report_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0] + " ...");
    const ToolRun run = lstview(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.err.compare(0, std::string(c.message).size(), c.message), 0) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // A missing listing among several: the output file is not written at all.
  const ToolRun run = lstview({report_, dir_ + "/nope.txt", "-o", dir_ + "/partial.txt"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("nope.txt: No such file or directory"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/partial.txt"));
  EXPECT_EQ(read_whole_file(report_), listing_before);
  // --help is no failure.
  const ToolRun help = lstview({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.compare(0, 15, "usage: lstview "), 0);
}

// The rendering goes through the one checked output: a full standard output is a failure with
// the system's reason, not a page reported as written.
TEST_F(LstviewCli, FullStandardOutputIsAFailure) {
  const std::string command = "'" VESPRA_BUILD_DIR "/tools/lstview/lstview' '" + report_ +
                              "' >/dev/full 2>'" + dir_ + "/err.txt'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(read_whole_file(dir_ + "/err.txt"),
            "lstview: cannot write to standard output: No space left on device\n");
}

}  // namespace
