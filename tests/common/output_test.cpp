// tests/common/output_test.cpp: destination choice, the bytes each destination gets, and paging
// with keys (screen prompts, Esc, keys pressed while the printer or a file is written).
#include "common/output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/console_child.h"
#include "tests/support/temp_dir_test.h"

namespace {

// Checks which destination a name selects, which bytes reach the screen, the printer or a file,
// and how keys steer a listing. The paging and key tests run list_lines in a child started by
// run_with_keys: its exit code tells how the listing ended, and its captured output shows prompts
// and screen control. numbered() builds the expected text, so its "Ln" lines must stay the same as
// those of list_lines. Tests of the printer point VESPRA_PRINTER at a path in the temporary
// directory and unset it afterwards.
const std::string kCls = "\x1b[2J\x1b[H";
// Row 25 lies just below the 24 lines of a page; both prompts are expected there.
const std::string kRow25 = "\x1b[25;1H";

using OutputTest = TempDirTest;

// Lists `lines` lines "Ln\n" as srclist does, starting with the given line counter.
int list_lines(const char* destination, int lines, int first_counter = 0) {
  ListingOutput out;
  // 99 stays apart from the regular results 0, 4 and 8, so a destination that did not open cannot
  // pass for one of them.
  if (select_output(destination, FileLineEnds::kAsWritten, &out) == kOutputNone) return 99;
  clear_screen(&out);
  // Set after clear_screen, so that the given start value is the one the first line meets. A start
  // of 7 leaves room for 24 - 7 = 17 lines on the first page.
  out.line_counter = static_cast<int16_t>(first_counter);
  for (int i = 1; i <= lines; ++i) {
    advance_line(&out);
    // Tested between advance_line and the text, so the line at which Esc is met is not written:
    // the keys "x", Esc leave L1 alone in the file.
    if (listing_stopped(&out)) break;
    emit_text(&out, ("L" + std::to_string(i) + "\n").c_str());
  }
  // Called after a stop as well; the Esc case of the paging test expects no end prompt then.
  end_of_data(&out);
  bool stopped = listing_stopped(&out);
  // A failed close outranks a stop: the result is 4 whether or not Esc was pressed, otherwise 8
  // for a stopped listing and 0 for a whole one.
  return close_output(&out) ? (stopped ? 8 : 0) : 4;
}

// Gives an empty string when `to` is below `from`, which the case with Esc as its first key uses
// as numbered(1, 0).
std::string numbered(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "L" + std::to_string(i) + "\n";
  return s;
}

TEST(OutputChoiceTest, DestinationArgumentChoosesTheDestination) {
  struct Case { const char* arg; OutputMode mode; };
  // Letter case does not matter, and longer names beginning with CON still mean the screen, while
  // the shorter "CO" is a file. "LPT2" is a file as well.
  const Case cases[] = {{nullptr, kOutputScreen},  {"", kOutputScreen},
                        {"con", kOutputScreen},    {"CON1", kOutputScreen},
                        {"CONSOLE", kOutputScreen}, {"lpt1", kOutputPrinter},
                        {"LPT1", kOutputPrinter},  {"LPT2", kOutputFile},
                        {"CO", kOutputFile},       {"list.txt", kOutputFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg ? c.arg : "(none)");
    EXPECT_EQ(destination_mode(c.arg), c.mode);
  }
}

TEST_F(OutputTest, FileIsCreatedUnderTheNameAsGivenWithItsLineEnds) {
  struct Case { FileLineEnds ends; const char* expected; };
  // kCrLf puts a CR before each LF without looking at what precedes it, so "a\r\n" becomes
  // "a\r\r\n".
  const Case cases[] = {{FileLineEnds::kAsWritten, "a\r\nb\n"},
                        {FileLineEnds::kCrLf, "a\r\r\nb\r\n"}};
  for (const Case& c : cases) {
    std::string name = path("Out.Lst");
    { std::ofstream(name) << "old contents, longer than the new ones"; }
    ListingOutput out;
    ASSERT_EQ(select_output(name.c_str(), c.ends, &out), kOutputFile);
    emit_text(&out, "a\r\n");
    // The length of 2 ends the output after "b\n"; "zz" must not arrive.
    emit_bytes(&out, "b\nzz", 2);
    EXPECT_TRUE(close_output(&out));
    EXPECT_EQ(read_file(name), c.expected);
    EXPECT_FALSE(std::filesystem::exists(path("OUT.LST")));
  }
}

// A listing many times the size of the file's buffer arrives whole, line ends that fall on the
// buffer's edge included.
TEST_F(OutputTest, LongFileListingArrivesWhole) {
  std::string listing, crlf;
  for (int i = 0; i < 3000; ++i) {
    // Lengths that keep changing move the line feeds to ever different places relative to the
    // buffer's edge.
    std::string line = std::string(static_cast<size_t>(i % 37), 'x') + std::to_string(i);
    listing += line + "\n";
    crlf += line + "\r\n";
  }
  struct Case { FileLineEnds ends; const std::string& expected; };
  const Case cases[] = {{FileLineEnds::kAsWritten, listing}, {FileLineEnds::kCrLf, crlf}};
  for (const Case& c : cases) {
    std::string name = path("long.lst");
    ListingOutput out;
    ASSERT_EQ(select_output(name.c_str(), c.ends, &out), kOutputFile);
    // The pieces ignore line ends, so a line can be split between two calls.
    for (size_t at = 0; at < listing.size(); at += 1000)
      emit_bytes(&out, listing.data() + at, std::min<size_t>(1000, listing.size() - at));
    EXPECT_TRUE(close_output(&out));
    EXPECT_EQ(read_file(name), c.expected);
  }
}

TEST_F(OutputTest, DestinationsThatCannotBeOpenedAreReported) {
  ListingOutput out;
  EXPECT_EQ(select_output(path("no/such/dir/out.lst").c_str(), FileLineEnds::kAsWritten, &out),
            kOutputNone);
  EXPECT_FALSE(out.error.empty());

  setenv("VESPRA_PRINTER", path("no/such/dir/printer").c_str(), 1);
  EXPECT_EQ(select_output("LPT1", FileLineEnds::kAsWritten, &out), kOutputNone);
  EXPECT_FALSE(out.error.empty());
  unsetenv("VESPRA_PRINTER");
}

// A file that cannot take the whole listing (a file-size limit stands for a full disk) is
// reported by close_output, whether the failure comes while the listing is written or only when
// the last bytes reach the file at the end, and whichever way the file stores line feeds.
TEST_F(OutputTest, FileThatCannotTakeTheListingIsReported) {
  struct Case { FileLineEnds ends; int lines; };
  // A line has 22 bytes, so 10 lines make 220 bytes, or 230 with CR LF: over the limit of 100, yet
  // little enough to wait in a buffer until the close. 1000 lines make at least 22,000 bytes.
  const Case cases[] = {{FileLineEnds::kAsWritten, 10}, {FileLineEnds::kCrLf, 10},
                        {FileLineEnds::kAsWritten, 1000}, {FileLineEnds::kCrLf, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string name = path("full.lst");
    ChildResult r = run_with_keys("", [&] {
      // With the signal ignored, a write beyond the limit returns an error instead of ending the
      // child. The limit is set in the child too, so the test process keeps its own.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {100, 100};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
      ListingOutput out;
      if (select_output(name.c_str(), c.ends, &out) == kOutputNone) return 99;
      for (int i = 0; i < c.lines; ++i) emit_text(&out, "a line of the listing\n");
      return close_output(&out) ? 0 : 4;
    });
    EXPECT_EQ(r.code, 4);
    EXPECT_LE(read_file(name).size(), 100u);
  }
}

TEST_F(OutputTest, PrinterGetsTheBytesUnchanged) {
  setenv("VESPRA_PRINTER", path("printer").c_str(), 1);
  // 30 lines are more than a screen page, so a printer listing that was paged would show a prompt
  // in r.out.
  ChildResult r = run_with_keys("", [] { return list_lines("lpt1", 30); });
  unsetenv("VESPRA_PRINTER");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");  // no prompt and no screen control on the printer
  EXPECT_EQ(read_file(path("printer")), numbered(1, 30));
}

TEST_F(OutputTest, KeysPressedDuringFileOutputAreSwallowedAndEscStops) {
  struct Case { const char* keys; int code; int lines_written; };
  const Case cases[] = {{"xy", 0, 5}, {"x\x1b", 8, 1}, {"\x1b", 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string name = path("keys.lst");
    ChildResult r = run_with_keys(c.keys, [&] { return list_lines(name.c_str(), 5); });
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(name), numbered(1, c.lines_written));
  }
}

TEST(OutputPagingTest, ScreenPagesHold24LinesAndEscAtThePromptStops) {
  const std::string more = kRow25 + kMoreOutputPrompt;
  const std::string end = kRow25 + kEndOfDataPrompt;
  struct Case {
    const char* what;
    int lines, first_counter;
    const char* keys;
    int code;
    std::string screen;
  };
  // The prompt for more comes only when another line needs room, so 24 lines get just the end
  // prompt. With a counter of 7, L17 fills the page and L18 opens the next.
  const Case cases[] = {
      {"exactly one page", 24, 0, "", 0, kCls + numbered(1, 24) + end},
      {"a second page", 26, 0, "x", 0, kCls + numbered(1, 24) + more + kCls + numbered(25, 26) + end},
      {"Esc at the prompt", 26, 0, "\x1b", 8, kCls + numbered(1, 24) + more},
      {"a heading of 7 lines", 18, 7, "x", 0, kCls + numbered(1, 17) + more + kCls + "L18\n" + end},
      {"input ends: Enter", 50, 0, "", 0,
       kCls + numbered(1, 24) + more + kCls + numbered(25, 48) + more + kCls + numbered(49, 50) + end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildResult r = run_with_keys(c.keys, [&] { return list_lines(nullptr, c.lines, c.first_counter); });
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.screen);
  }
}

}  // namespace
