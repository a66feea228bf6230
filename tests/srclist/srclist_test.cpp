// tests/srclist/srclist_test.cpp: srclist's listings byte for byte (file, screen, heading), its
// arguments and exit codes, paging with Esc on a real terminal, and the program itself.
#include "srclist/srclist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/run_frame.h"
#include "srclist/heading.h"
#include "tests/support/console_child.h"
#include "tests/support/temp_dir_test.h"

namespace {

// These are the terminal sequences the screen tests expect: kCls erases the display and homes the
// cursor before a page, kRow25 moves to row 25, column 1, where a prompt is written below 24 lines
// of text.
const std::string kCls = "\x1b[2J\x1b[H";
const std::string kRow25 = "\x1b[25;1H";

constexpr PlatTime kRunTime = {2025, 11, 30, 9, 15, 0, 0, 0};
void* no_memory(size_t) { return nullptr; }

class SrclistTest : public TempDirTest {
 protected:
  // Runs srclist in a child with these arguments (after the program name), the run date fixed
  // at 11/30/25, and keys on its standard input.
  static ChildResult srclist(const std::vector<std::string>& args, const std::string& keys = "",
                             void* (*allocate)(size_t) = std::malloc) {
    return run_with_keys(keys, [&] {
      std::vector<const char*> argv = {"srclist"};
      for (const std::string& a : args) argv.push_back(a.c_str());
      SrclistRun run;
      run.clock.fixed = kRunTime;
      run.allocate = allocate;
      return run_srclist(static_cast<int>(argv.size()), argv.data(), &run);
    });
  }
  // Lists `bytes` into a file without heading and returns the listing.
  std::string listed(const std::string& bytes) {
    std::string source = write_file("source.cmd", bytes);
    ChildResult r = srclist({source, path("out.lst")});
    EXPECT_EQ(r.code, kSrclistOk);
    EXPECT_EQ(r.out, "");
    return read_file(path("out.lst"));
  }
};

// The character at index i is i % 10, so a failed comparison shows where a line was cut. With
// from, the text continues as a later piece of a longer line: digits(45, 255) is the tail of
// digits(300).
std::string digits(int count, int from = 0) {
  std::string s;
  for (int i = from; i < from + count; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

TEST_F(SrclistTest, FileListingsAreByteExact) {
  struct Case { const char* what; std::string file, listing; };
  // File lines are 132 columns wide. At column 130 a tab would reach 136, so two blanks fit and
  // the X and the CR LF are lost; a cut line gets a bare LF instead. The line of 300 is read as
  // 255 characters, of which 132 are kept, and then as 45 more, which fit together with their CR
  // LF; characters 132 to 254 never appear.
  const Case cases[] = {
      {"CR LF lines are copied", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"LF lines are copied", "one\ntwo\n", "one\ntwo\n"},
      {"the last line has no line end", "one\r\nlast", "one\r\nlast"},
      {"an empty file", "", ""},
      {"tabs at columns 3 and 8", "abc\tX\nabcdefgh\tY\n\tZ\n",
       "abc     X\nabcdefgh        Y\n        Z\n"},
      {"a tab at column 130 reaches the width", digits(130) + "\tX\r\n", digits(130) + "  \n"},
      {"a line of 100 is listed whole", digits(100) + "\r\n", digits(100) + "\r\n"},
      {"a line of 132 loses its line end", digits(132) + "\r\n", digits(132) + "\n"},
      {"a line of 300 arrives in two pieces", digits(300) + "\r\n",
       digits(132) + "\n" + digits(45, 255) + "\r\n"},
      {"a long last line without line end is cut", digits(140), digits(132) + "\n"},
      {"a NUL byte is copied like any other", std::string("a\0b\r\nc\r\n", 8),
       std::string("a\0b\r\nc\r\n", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(listed(c.file), c.listing);
  }
}

TEST_F(SrclistTest, TabsExpandAsExpandDoes) {
  std::string text = "\tone\nx\ttwo\nxxxxxxx\tthree\nxxxxxxxx\tfour\n\t\tfive\tsix\n"
                     "a\tb\tc\td\te\tf\tg\n";
  std::string source = write_file("tabs.cmd", text);
  std::string expanded;
  // The system's expand serves as an independent reference for tab stops every 8 columns. The
  // lines of the text stay well below 132 columns, so cutting cannot cause a difference.
  std::FILE* pipe = popen(("expand -t 8 " + source).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) expanded.append(buf, n);
  // A nonzero status means expand itself failed, and its output is then no basis for the
  // comparison.
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(listed(text), expanded);
}

TEST_F(SrclistTest, ScreenLinesAreCutAt80Columns) {
  std::string source = write_file("wide.cmd", digits(100) + "\r\n" + digits(78) + "\tX\r\nend");
  ChildResult r = srclist({source});
  EXPECT_EQ(r.code, kSrclistOk);
  // The second line has 78 digits, so its tab yields two blanks up to column 80 and the X is
  // dropped. The last line has no line end and gets none; the prompt is placed by cursor position
  // instead.
  EXPECT_EQ(r.out, kCls + digits(80) + "\n" + digits(78) + "  \n" + "end" + kRow25 +
                       kEndOfDataPrompt);
}

// The literals are split where a hex escape is followed by C, E or F, which would otherwise be
// read as further hex digits. The text is compared as it stands, including the two characters %d.
// It is seven lines long, and its 16 bytes and 01:05pm belong to the Prog.cmd of the next test.
const char kHeading[] =
    "\x11SH\x10\x11" "CL\x10VESPRA DOCUMENTER PLAIN SOURCE LISTING\r\n"
    "\x11" "CL\x10" "FOR FILE: Prog.cmd\r\n\r\n"
    "FILE INFO:  03/07/26  01:05pm        16 bytes                "
    "RUN DATE : 11/30/25\r\n"
    "                                                             PAGE     : %d\r\n\r\n"
    "\x11" "EH\x10\r\n";

TEST_F(SrclistTest, HeadingIsWrittenOnlyWhenTheThirdOfThreeArgumentsIsOne) {
  std::string source = write_file("Prog.cmd", "LINE 1\r\nLINE 2\r\n");
  // Set after the write, which would otherwise leave the present time on the file.
  set_time(source, 2026, 3, 7, 13, 5);
  struct Case { std::vector<std::string> more; bool heading; };
  // The argument is judged by its number: " +01" counts as 1, while "10" does not although it
  // starts with 1. A fourth argument turns the heading off even when the third is 1.
  const Case cases[] = {{{"1"}, true}, {{" +01"}, true}, {{"0"}, false},
                        {{"10"}, false}, {{"1", "x"}, false}, {{}, false}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {source, path("out.lst")};
    args.insert(args.end(), c.more.begin(), c.more.end());
    SCOPED_TRACE(args.size());
    EXPECT_EQ(srclist(args).code, kSrclistOk);
    EXPECT_EQ(read_file(path("out.lst")),
              (c.heading ? std::string(kHeading) : "") + "LINE 1\r\nLINE 2\r\n");
  }
}

TEST_F(SrclistTest, ScreenHeadingTakesSevenLinesOfTheFirstPage) {
  std::string text;
  for (int i = 1; i <= 18; ++i) text += "LINE " + std::to_string(i) + "\r\n";
  // Nine lines of 8 bytes and nine of 9 bytes give the size the heading must show.
  ASSERT_EQ(text.size(), 153u);
  std::string source = write_file("app/Prog.cmd", text);  // the heading names it Prog.cmd
  set_time(source, 2026, 3, 7, 13, 5);

  // CON as destination means the screen, and the one key answers the single prompt between the two
  // pages.
  ChildResult r = srclist({source, "CON", "1"}, "x");
  EXPECT_EQ(r.code, kSrclistOk);
  std::string heading = kHeading;
  // Both strings are 8 characters, so the size stays right-aligned and the rest of the line does
  // not shift.
  heading.replace(heading.find("      16 bytes"), 8, "     153");
  std::string first17 = text.substr(0, text.find("LINE 18"));
  EXPECT_EQ(r.out, kCls + heading + first17 + kRow25 + kMoreOutputPrompt + kCls + "LINE 18\r\n" +
                       kRow25 + kEndOfDataPrompt);
}

TEST(SrclistDatesTest, FileDateTextUsesTheTwelveHourClockAndTwoDigitYears) {
  struct Case { int year, hour, minute; const char* text; };
  // Midnight stays hour 00 with am, noon is 12 with pm, and 13 becomes 01. The leading blank is
  // part of the text.
  const Case cases[] = {{2026, 0, 10, " 03/07/26  00:10am"}, {1999, 11, 59, " 03/07/99  11:59am"},
                        {2000, 12, 5, " 03/07/00  12:05pm"}, {1989, 13, 0, " 03/07/89  01:00pm"},
                        {2026, 23, 59, " 03/07/26  11:59pm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(file_date_text(PlatTime{c.year, 3, 7, c.hour, c.minute, 0, 0, 0}), c.text);
  }
  EXPECT_EQ(run_date_text(PlatTime{2026, 1, 2, 0, 0, 0, 0, 0}), "01/02/26");
  EXPECT_EQ(heading_file_name("C:\\APP\\MAIN.CMD"), "MAIN.CMD");
  EXPECT_EQ(heading_file_name("MAIN.CMD"), "MAIN.CMD");
}

TEST_F(SrclistTest, FailuresEndWithTheirExitCodes) {
  std::string source = write_file("ok.cmd", "x\r\n");
  EXPECT_EQ(srclist({}).code, kSrclistNoFileName);

  EXPECT_EQ(srclist({path("missing.cmd"), path("out.lst")}).code, kSrclistCannotOpen);
  // The destination is created before the source is opened, so a missing source leaves an empty
  // listing behind.
  EXPECT_TRUE(std::filesystem::exists(path("out.lst")));
  EXPECT_EQ(read_file(path("out.lst")), "");

  ChildResult screen = srclist({path("missing.cmd")});
  EXPECT_EQ(screen.code, kSrclistCannotOpen);
  // On the screen a missing source is noticed before the display is cleared.
  EXPECT_EQ(screen.out, "");

  EXPECT_EQ(srclist({source, path("mem.lst")}, "", no_memory).code, kSrclistNoMemory);
  EXPECT_EQ(srclist({source, path("no/dir/out.lst")}).code, kSrclistNoDestination);
  EXPECT_EQ(srclist({dir_, path("out.lst")}).code, kSrclistCannotOpen);  // a directory
}

// A destination that names the file to list (in any letter case, or through another link) is
// refused before anything is created, so the file is not emptied and listed as empty.
TEST_F(SrclistTest, DestinationThatIsTheFileToListIsRefused) {
  std::string source = write_file("Prog.cmd", "LINE 1\r\n");
  std::filesystem::create_hard_link(source, path("link.cmd"));
  // The hard link has a different name but is the same file, so comparing names would not catch
  // it. PROG.CMD differs only in case and is refused even where no such file exists.
  for (const std::string& destination : {source, path("PROG.CMD"), path("link.cmd")}) {
    SCOPED_TRACE(destination);
    EXPECT_EQ(srclist({source, destination}).code, kSrclistNoDestination);
    EXPECT_EQ(read_file(source), "LINE 1\r\n");
  }
  EXPECT_FALSE(std::filesystem::exists(path("PROG.CMD")));
}

TEST_F(SrclistTest, EscAtThePromptOnATerminalStopsWithExitCode8) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "LINE " + std::to_string(i) + "\r\n";
  std::string source = write_file("long.cmd", text);
  // Each pair is a text to wait for and the key sent once it appears: a blank turns the first
  // page, Esc answers the second prompt.
  ChildResult r = run_on_terminal({{"continue...", " "}, {"continue...", "\x1b"}}, [&] {
    const char* argv[] = {"srclist", source.c_str()};
    SrclistRun run;
    return run_srclist(2, argv, &run);
  });
  EXPECT_EQ(r.code, kSrclistStopped);
  EXPECT_NE(r.out.find("LINE 48\r"), std::string::npos);
  EXPECT_EQ(r.out.find("LINE 49"), std::string::npos);
  EXPECT_EQ(r.out.find(kEndOfDataPrompt), std::string::npos);
  // The prompt must be the last output, with nothing written after Esc.
  EXPECT_EQ(r.out.substr(r.out.size() - std::string(kMoreOutputPrompt).size()), kMoreOutputPrompt);
}

TEST_F(SrclistTest, ProgramListsIntoAFileNamedAsGiven) {
  write_file("Main.Cmd", "\tSET X\r\nQUIT");
  // Both names are relative and resolve in dir_, the program's working directory; the listing must
  // appear with the letter case given.
  ChildResult r = run_program(VESPRA_BUILD_DIR "/srclist/srclist", {"Main.Cmd", "Listing.Out"}, dir_);
  EXPECT_EQ(r.code, kSrclistOk);
  EXPECT_EQ(read_file(path("Listing.Out")), "        SET X\r\nQUIT");
  EXPECT_EQ(run_program(VESPRA_BUILD_DIR "/srclist/srclist", {}, dir_).code, kSrclistNoFileName);
}

}  // namespace
