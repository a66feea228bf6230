// tests/dirlist/dirlist_test.cpp: dirlist's entry and closing lines, its listings byte for byte
// (file, printer, screen), the page structure, keys and Esc, its arguments and exit codes, and
// the free-space figure of the program on the real disk.
#include "dirlist/dirlist.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dirlist/entry_line.h"
#include "tests/support/data_dir_setting.h"
#include "tests/support/console_child.h"
#include "tests/support/temp_dir_test.h"

namespace {

// ANSI sequences that clear the screen and move the cursor to its top left corner. Each screen
// page opens with them, so the tests cut screen output into pages at this string.
const std::string kCls = "\x1b[2J\x1b[H";

// The test's own message file: short texts so that expected listings stay readable.
const char kMessages[] =
    "T00 H:\nT01  -nolabel\nT02  -label \nT03 P\nT04 CAPTIONS\nT05 MORE?\n"
    "T06 ##### entries ######## free\nT07 TOO MANY\nT08 EMPTY\nT09 NODEST\nT10 WRITEFAIL\n"
    "T11    <DIR>  \nq\n";

// Twelve digits, so a closing line that cut the figure to its columns would fail the comparison.
constexpr int64_t kFreeBytes = 123456789012;  // wider than its 8 columns
// Gives the same figure for whatever path it is asked about, which makes closing lines predictable
// on any disk.
int64_t fixed_free_space(const std::string&) { return kFreeBytes; }

// The date is fixed at March 7 of the given year, so the expected lines show 03-07 and differ only
// in year and time.
PlatFindEntry entry(const char* name, uint8_t attributes, int64_t size, int year, int hour,
                    int minute, int second = 0) {
  return PlatFindEntry{name, attributes, size, PlatTime{year, 3, 7, hour, minute, second, 0, 0}};
}

// A size takes 8 columns, right-aligned, after the name and extension. A marker takes those 8 and
// the two blanks before the date: "<D>" is padded to 10 characters, and "<DIRECTORY>!" is cut to
// "<DIRECTORY". A larger size is not cut; 12345678901 pushes date and time to the right.
TEST(DirlistLinesTest, EntryLinesFollowTheTemplate) {
  struct Case { PlatFindEntry e; const char* marker; const char* line; };
  // The clock cases cover both twelves: hour 0 gives 12:10:04a, 12 gives 12:05:00p and 13 gives
  // 01:00:00p. Names split at the last dot, then are cut to 8 and 3 characters: "archive.tar.gz"
  // becomes "archive." and "gz", and ".bashrc" a blank name with "bas". The entries "." and ".."
  // are not split.
  const Case cases[] = {
      {entry("FOO.TXT", kAttrArchive, 1234, 2026, 0, 10, 4), "",
       "FOO      TXT     1234  03-07-26  12:10:04a"},
      {entry("REPORT.CMD", kAttrArchive, 0, 1999, 12, 5), "",
       "REPORT   CMD        0  03-07-99  12:05:00p"},
      {entry("x", kAttrArchive, 7, 2000, 13, 0), "", "x                   7  03-07-00  01:00:00p"},
      {entry("SUB", kAttrDirectory, 0, 2026, 23, 59, 58), "   <DIR>  ",
       "SUB             <DIR>  03-07-26  11:59:58p"},
      {entry(".", kAttrDirectory, 0, 2026, 11, 0), "   <DIR>  ",
       ".               <DIR>  03-07-26  11:00:00a"},
      {entry("..", kAttrDirectory, 0, 2026, 11, 0), "<DIRECTORY>!",
       "..           <DIRECTORY03-07-26  11:00:00a"},
      {entry("D", kAttrDirectory, 0, 2026, 11, 0), "<D>", "D            <D>       03-07-26  11:00:00a"},
      {entry("averylongname.text", kAttrArchive, 1, 2026, 9, 0), "",
       "averylon tex        1  03-07-26  09:00:00a"},
      {entry(".bashrc", kAttrArchive | kAttrHidden, 2, 2026, 9, 0), "",
       "         bas        2  03-07-26  09:00:00a"},
      {entry("archive.tar.gz", kAttrArchive, 3, 2026, 9, 0), "",
       "archive. gz         3  03-07-26  09:00:00a"},
      {entry("BIG.DAT", kAttrArchive, 12345678901, 2026, 9, 0), "",
       "BIG      DAT 12345678901  03-07-26  09:00:00a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e.name);
    EXPECT_EQ(entry_line(c.e, c.marker), c.line);
  }
  // The fixed width holds for lines whose size fits its columns; the BIG.DAT line above is three
  // characters longer.
  EXPECT_EQ(std::string(entry_line(cases[0].e, "")).size(), static_cast<size_t>(kEntryColumns));
}

// The count is right-aligned in the first 5 columns and the free space in columns 15 to 22. Wider
// figures push the rest of the text along: 123456 takes six columns and moves " entries" by one.
// The template "N" has no # marks, yet both figures land in the same columns, with N overwritten
// and the gap filled with blanks.
TEST(DirlistLinesTest, ClosingLineTakesTheFiguresWithoutCuttingThem) {
  struct Case { const char* tmpl; int64_t count, free; const char* line; };
  const Case cases[] = {
      {"##### entries ######## bytes free", 7, 1234, "    7 entries     1234 bytes free"},
      {"##### entries ######## bytes free", 123456, 5000000000000,
       "123456 entries 5000000000000 bytes free"},
      {"N", 1, 0, "    1                0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(closing_line(c.tmpl, c.count, c.free), c.line);
  }
}

class DirlistTest : public TempDirTest {
 protected:
  // The message file goes into the directory the child changes to, where dirlist looks for it. A
  // test that needs other texts must replace the file after this step.
  void SetUp() override {
    TempDirTest::SetUp();
    write_file("ky_dir.msg", kMessages);
  }
  // Runs dirlist in a child, in the test's directory, with these arguments (after the program
  // name), a fixed free-space figure and keys on its standard input.
  ChildResult dirlist(const std::vector<std::string>& args, const std::string& keys = "") {
    std::string dir = dir_;
    // The change of directory happens in the child, so the test process keeps its own and can go
    // on using its paths.
    return run_with_keys(keys, [&] {
      if (chdir(dir.c_str()) != 0) return 126;
      // The pointers refer to the strings in args, which outlive the call to run_dirlist.
      std::vector<const char*> argv = {"dirlist"};
      for (const std::string& a : args) argv.push_back(a.c_str());
      DirlistRun run;
      run.free_space = fixed_free_space;
      return run_dirlist(static_cast<int>(argv.size()), argv.data(), &run);
    });
  }
  // A directory "data" with three files and a subdirectory, all with chosen times.
  void make_data() {
    set_time(write_file("data/a.txt", "12345"), 2026, 1, 2, 0, 10);
    // The odd second is deliberate input: listings show seconds in steps of two, so 31 appears as
    // 30.
    set_time(write_file("data/B.CMD", std::string(300, 'x')), 2026, 1, 2, 12, 5, 31);
    set_time(write_file("data/c", ""), 1999, 12, 31, 13, 0);
    std::filesystem::create_directories(path("data/sub"));
    set_time(path("data/sub"), 2025, 6, 7, 8, 9, 10);
    // Directory times come after their contents, since creating an entry changes the time of the
    // directory that holds it. The listing shows this time for "." and the one set on the next
    // line for "..".
    set_time(path("data"), 2025, 6, 7, 8, 9, 12);
    set_time(dir_, 2024, 2, 29, 23, 30, 0);
  }
  // count files "many/Fnnn.TXT", each of size nnn, at 01/02/26 10:20:30.
  void make_many(int count) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "many/F%03d.TXT", i);
      // The size equals the file's number, so each line can be computed from the index alone: F007
      // has 7 bytes.
      set_time(write_file(name, std::string(static_cast<size_t>(i), 'x')), 2026, 1, 2, 10, 20, 30);
    }
  }
  static std::string many_line(int i) {
    // Must agree with the names, sizes and time set in make_many; 10:20:30 in the morning appears
    // as 10:20:30a.
    char line[64];
    std::snprintf(line, sizeof line, "F%03d     TXT %8d  01-02-26  10:20:30a", i, i);
    return line;
  }
};

// A screen page's heading (its line ends are bare line feeds).
std::string heading(const std::string& path, int page) {
  // The clear-screen sequence is not included, because splitting at kCls has already removed it.
  return "H:" + path + " -nolabel" + "\n" + "P" + std::to_string(page) + "\nCAPTIONS";
}

// Text with n separators gives n + 1 parts. Text that starts with a separator therefore gives an
// empty first part, and the pages proper begin at index 1.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t from = 0, at;
  while ((at = text.find(separator, from)) != std::string::npos) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Entries come in name order ignoring case, so B.CMD stands between a.txt and c. The ".." line
// still shows the time set in make_data although Dir.Lst is created in that directory: the entries
// have to be read before the destination is created. The file ends without a line end.
TEST_F(DirlistTest, FileListingIsByteExact) {
  make_data();
  ChildResult r = dirlist({"data/*.*", "Dir.Lst"});
  EXPECT_EQ(r.code, kDirlistOk);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(path("Dir.Lst")),
            "\r\n\fH:data/*.* -nolabel\r\nP0\r\nCAPTIONS"
            "\r\n\fH:data/*.* -nolabel\r\nP1\r\nCAPTIONS"
            "\r\n.               <DIR>  06-07-25  08:09:12a"
            "\r\n..              <DIR>  02-29-24  11:30:00p"
            "\r\na        txt        5  01-02-26  12:10:00a"
            "\r\nB        CMD      300  01-02-26  12:05:30p"
            "\r\nc                   0  12-31-99  01:00:00p"
            "\r\nsub             <DIR>  06-07-25  08:09:10a"
            "\r\n    6 entries 123456789012 free");
}

TEST_F(DirlistTest, PatternSelectsEntriesCaseBlind) {
  make_data();
  ChildResult r = dirlist({"data/*.TXT", "out.lst"});
  EXPECT_EQ(r.code, kDirlistOk);
  std::string listing = read_file(path("out.lst"));
  EXPECT_NE(listing.find("\r\na        txt        5"), std::string::npos);
  // One form feed for page 0, which holds the heading alone, and one for page 1.
  EXPECT_EQ(count_of(listing, "\r\n\f"), 2u);
  // The pattern also leaves out "." and "..", so a.txt is the one entry counted.
  EXPECT_EQ(listing.substr(listing.rfind("\r\n") + 2), "    1 entries 123456789012 free");
}

TEST_F(DirlistTest, PrinterAndFilePagesHold58Entries) {
  make_many(120);  // with "." and "..": 122 entries, pages of 58, 58 and 6 after page 0
  // Names the file that receives what is sent to LPT1.
  setenv("VESPRA_PRINTER", path("printer").c_str(), 1);
  struct Case { const char* destination; std::string file, line_end; };
  // The layout is the same for both destinations; only the line ends differ, carriage return and
  // line feed in a file, a bare line feed on the printer.
  const Case cases[] = {{"out.lst", "out.lst", "\r\n"}, {"LPT1", "printer", "\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    EXPECT_EQ(dirlist({"many/*.*", c.destination}).code, kDirlistOk);
    std::string listing = read_file(path(c.file));
    std::vector<std::string> pages = split(listing, c.line_end + "\f");
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[0], "");
    // Pages 0 to 3: the heading alone, 58 entries, 58 entries, 6 entries and the closing line
    // (on the printer also the final line feed).
    const size_t lines[] = {3, 3 + 58, 3 + 58, 3 + 6 + 1 + (c.line_end == "\n" ? 1u : 0u)};
    for (size_t p = 1; p < pages.size(); ++p) {
      SCOPED_TRACE(p);
      std::vector<std::string> page = split(pages[p], c.line_end);
      EXPECT_EQ(page.size(), lines[p - 1]);
      EXPECT_EQ(page[0], "H:many/*.* -nolabel");
      EXPECT_EQ(page[1], "P" + std::to_string(p - 1));
    }
    // Entries 1 and 2 are "." and "..", so F055 ends page 1 and F113 page 2.
    EXPECT_NE(listing.find(many_line(55) + c.line_end + "\f"), std::string::npos);
    EXPECT_NE(listing.find(many_line(113) + c.line_end + "\f"), std::string::npos);
    std::string closing = "  122 entries 123456789012 free";
    // The comparison counts as 1 for the printer, which takes the final line feed into the
    // compared tail.
    EXPECT_EQ(listing.substr(listing.size() - closing.size() - (c.line_end == "\n")),
              closing + (c.line_end == "\n" ? "\n" : ""));
  }
  unsetenv("VESPRA_PRINTER");
}

// The 42 entries fill two pages exactly: "." and ".." with F000 to F018, then F019 to F039. The
// single key answers the prompt after the first; the second is full too, but nothing follows it,
// so the closing line comes without another prompt.
TEST_F(DirlistTest, ScreenPagesHold21EntriesAndEscAtThePromptCancels) {
  make_many(40);  // "." and ".." are entries 1 and 2
  ChildResult r = dirlist({"many/*.*", "con"}, "x");
  EXPECT_EQ(r.code, kDirlistOk);
  std::vector<std::string> pages = split(r.out, kCls);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[1], heading("many/*.*", 0));
  EXPECT_EQ(pages[2].substr(0, heading("many/*.*", 1).size()), heading("many/*.*", 1));
  EXPECT_EQ(count_of(pages[2], "\n"), 2u + 21u + 1u);  // heading, 21 entries, the prompt
  EXPECT_TRUE(pages[2].ends_with(many_line(18) + "\nMORE?")) << pages[2];
  EXPECT_EQ(pages[3], heading("many/*.*", 2) + "\n" + many_line(19) + [] {
    std::string rest;
    for (int i = 20; i < 40; ++i) rest += "\n" + many_line(i);
    return rest;
  }() + "\n   42 entries 123456789012 free");

  // Without a destination argument the listing also goes to the screen. Up to and including the
  // prompt it must equal the first run's output.
  ChildResult esc = dirlist({"many/*.*"}, "\x1b");
  EXPECT_EQ(esc.code, kDirlistStopped);
  EXPECT_EQ(esc.out, r.out.substr(0, r.out.find("MORE?") + 5));
}

TEST_F(DirlistTest, KeysDuringFileOutputStartAPageAndEscCancels) {
  make_data();
  EXPECT_EQ(dirlist({"data/*.*", "out.lst"}, "x").code, kDirlistOk);
  std::string listing = read_file(path("out.lst"));
  EXPECT_EQ(count_of(listing, "\r\n\f"), 3u);  // page 0, the key's page, the first entry's page
  EXPECT_NE(listing.find("\r\n    6 entries"), std::string::npos);

  // The waiting Esc is noticed after page 0 and before any entry, so the file remains with that
  // heading and has no closing line.
  EXPECT_EQ(dirlist({"data/*.*", "esc.lst"}, "\x1b").code, kDirlistStopped);
  EXPECT_EQ(read_file(path("esc.lst")), "\r\n\fH:data/*.* -nolabel\r\nP0\r\nCAPTIONS");
}

// A destination beginning with "con" in either case means the screen, so CONTENTS makes no file.
// LPT1 is matched ignoring case as well, while LPT2 is an ordinary file name.
TEST_F(DirlistTest, DestinationArgumentChoosesTheDestination) {
  make_data();
  setenv("VESPRA_PRINTER", path("printer").c_str(), 1);
  struct Case { const char* destination; bool screen; const char* file; };
  const Case cases[] = {{"con", true, nullptr},          {"CONTENTS", true, nullptr},
                        {"lpt1", false, "printer"},      {"list.txt", false, "list.txt"},
                        {"LPT2", false, "LPT2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    ChildResult r = dirlist({"data/*.*", c.destination});
    EXPECT_EQ(r.code, kDirlistOk);
    EXPECT_EQ(r.out.find("6 entries") != std::string::npos, c.screen);
    if (c.file != nullptr) {
      EXPECT_NE(read_file(path(c.file)).find("6 entries"), std::string::npos);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(path("con")));
  EXPECT_FALSE(std::filesystem::exists(path("CONTENTS")));
  unsetenv("VESPRA_PRINTER");
}

TEST_F(DirlistTest, ArgumentsAndFailuresEndWithTheirExitCodes) {
  make_data();
  struct Case { std::vector<std::string> args; int code; const char* screen; };
  const Case cases[] = {
      {{""}, kDirlistEmptyPath, "\nEMPTY"},
      {{"data/*.*", "out.lst", "x"}, kDirlistTooManyArguments, "\nTOO MANY"},
      {{"data/*.NONE", "out.lst"}, kDirlistNoMatch, ""},
      {{"nodir/*.*", "out.lst"}, kDirlistNoMatch, ""},
      {{"data/*.*", "nodir/out.lst"}, kDirlistNoDestination, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ChildResult r = dirlist(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.screen);
    EXPECT_FALSE(std::filesystem::exists(path("out.lst")));
  }
  std::filesystem::remove(path("ky_dir.msg"));
  DataDirSetting only_current_directory;
  ChildResult r = dirlist({"data/*.*", "out.lst"});
  EXPECT_EQ(r.code, kDirlistStopped);
  EXPECT_EQ(r.out, "");
}

TEST_F(DirlistTest, NoArgumentListsTheCurrentDirectory) {
  make_data();
  std::string dir = dir_;
  // Four entries, ".", "..", data and ky_dir.msg, fit on one screen page, so no key is needed.
  ChildResult r = dirlist({});
  EXPECT_EQ(r.code, kDirlistOk);
  EXPECT_NE(r.out.find("H:" + dir + "/*.* -nolabel"), std::string::npos);
  EXPECT_NE(r.out.find("\ndata            <DIR>"), std::string::npos);
  EXPECT_NE(r.out.find("\nky_dir   msg"), std::string::npos);
}

// The figure the file system gives an ordinary user for the directory.
int64_t available_bytes(const std::string& dir) {
  struct statvfs vfs;
  if (statvfs(dir.c_str(), &vfs) != 0) return -1;
  // f_bavail counts blocks open to unprivileged users, in units of f_frsize; both are widened
  // first so that the product is formed in 64 bits.
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

TEST_F(DirlistTest, FreeSpaceIsTheFileSystemsOrTheMappedDrives) {
  make_data();
  // 256 MiB, allowed in either direction.
  const int64_t slack = 256 << 20;  // other programs write meanwhile
  int64_t real = available_bytes(dir_);
  // Also stops the test when statvfs failed and gave -1.
  ASSERT_GT(real, 0);
  EXPECT_NEAR(static_cast<double>(dirlist_free_space(path("data/*.*"))), static_cast<double>(real),
              static_cast<double>(slack));
  setenv("VESPRA_DRIVE_Q", dir_.c_str(), 1);
  // The drive letter is matched ignoring case: "q:" finds the variable ending in Q.
  EXPECT_NEAR(static_cast<double>(dirlist_free_space("q:\\DATA\\*.*")), static_cast<double>(real),
              static_cast<double>(slack));
  unsetenv("VESPRA_DRIVE_Q");
  EXPECT_EQ(dirlist_free_space("Q:\\DATA\\*.*"), 0);  // no such drive
}

TEST_F(DirlistTest, ProgramShowsTheRealFreeSpace) {
  make_data();
  // Replaces the test's short texts written by SetUp, hence the overwrite option; the closing line
  // is then read in the real wording.
  std::filesystem::copy_file(VESPRA_SOURCE_DIR "/common/messages/ky_dir.msg", path("ky_dir.msg"),
                             std::filesystem::copy_options::overwrite_existing);
  ChildResult r = run_program(VESPRA_BUILD_DIR "/dirlist/dirlist", {"data\\*.*", "dir.lst"}, dir_);
  EXPECT_EQ(r.code, kDirlistOk);
  std::string listing = read_file(path("dir.lst"));
  std::string closing = listing.substr(listing.rfind("\r\n") + 2);
  long long count = 0, free = 0;
  // Blanks in the format skip any run of blanks, so the padding before the figures does not
  // matter.
  ASSERT_EQ(std::sscanf(closing.c_str(), "%lld entries %lld bytes free", &count, &free), 2) << closing;
  EXPECT_EQ(count, 6);
  EXPECT_NEAR(static_cast<double>(free), static_cast<double>(available_bytes(dir_)),
              static_cast<double>(256 << 20));
}

}  // namespace
