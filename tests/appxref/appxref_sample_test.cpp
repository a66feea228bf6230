// tests/appxref/appxref_sample_test.cpp: the bundled sample application (samples/shop_app), read
// in-process and by the appxref program as a separate process: its call tree, its two deliberate
// faults in the error list (a missing command file, a missing procedure) and the exit code; and
// the progress the program shows on a terminal, which changes no listing.
// GCC 12 warns, in the sanitizer build, that std::regex's compiler copies a std::function that
// may be uninitialized (-Wmaybe-uninitialized inside <regex>, a known false positive of that
// compiler); silenced for this file, before any header brings <functional> in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/appxref/appxref_fixture.h"
#include "tests/support/console_child.h"

namespace {

class AppxrefSampleTest : public AppxrefDirTest {
 protected:
  void SetUp() override {
    AppxrefDirTest::SetUp();
    for (const auto& entry :
         std::filesystem::directory_iterator(VESPRA_SOURCE_DIR "/samples/shop_app"))
      std::filesystem::copy_file(entry.path(), std::filesystem::path(dir_) / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(AppxrefSampleTest, SampleApplicationIsReadAsWritten) {
  ASSERT_EQ(run({"80", "1", "1", "SHOPAPP.LST", "", "SHOP.CMD"}), 2);
  auto line = [](const char* number, int depth, const std::string& text) {
    return std::string(number) + "     " + std::string(3 * depth, ' ') + text + "\n";
  };
  EXPECT_EQ(tree_lines("SHOPAPP.LST"), crlf(line("    0", 0, "RUN SHOP.CMD") +
                               line("   13", 1, "RUN custmenu IN shopproc.cmd") +
                               line("   40", 2, "RUN custlist IN shopproc.cmd") +
                               line("   16", 1, "RUN orders.app") +
                               line("   12", 2, "RUN invoice.cmd (missing)") +
                               line("   19", 1, "RUN reports.cmd") +
                               line("    9", 2, "RUN monthend IN shopproc.cmd (no procedure)") +
                               line("   25", 1, "QUIT TO closing.cmd") +
                               line("    7", 2, "ZIP ROLLOUT backup.bat") +
                               line("    8", 2, "EXIT")));
  const std::string eb = "\x11" "EB\x10", sb = "\x11SB\x10";
  EXPECT_EQ(error_entries(), crlf("missing\norders    12    RUN invoice.cmd\n" + eb + "\n" + sb +
                                  "no procedure\nreports   9     RUN monthend IN shopproc.cmd\n" +
                                  eb + "\n" + sb + eb + "\n"));
  EXPECT_EQ(read("KY_files.tmp"),
            crlf("SHOP.CMD\nshopproc.cmd\norders.CMD\nreports.cmd\nclosing.cmd\n"));
  EXPECT_EQ(run_.xref_records.size(), 22u);
}

// The program itself: its exit code reaches the caller (999 as the low byte, 231, on this system).
TEST_F(AppxrefSampleTest, ProgramRunsAsAProcess) {
  const std::string program = "'" VESPRA_BUILD_DIR "/appxref/appxref'";
  int status = std::system((program + " 80 1 1 SHOPAPP.LST '' SHOP.CMD").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(read("SHOPAPP.LST").find("RUN monthend IN shopproc.cmd (no procedure)"),
            std::string::npos);
  status = std::system((program + " 80 1").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 999 & 0xFF);
}

// How far the analysis is shows on a terminal only; every listing is the same either way.
TEST_F(AppxrefSampleTest, ProgressShowsOnATerminalOnly) {
  const std::string program = VESPRA_BUILD_DIR "/appxref/appxref";
  const std::vector<std::string> args = {"80", "1", "1", "SHOPAPP.LST", "", "SHOP.CMD"};
  const std::vector<std::string> listings = {"SHOPAPP.LST", "errlist.txt", "xrefout.txt",
                                             "KY_files.tmp"};
  WatchedResult piped = run_program_watching_stderr(false, program, args, dir_);
  std::vector<std::string> piped_listings;
  for (const std::string& name : listings) {
    piped_listings.push_back(read(name));
    std::filesystem::remove(path(name));
  }
  WatchedResult shown = run_program_watching_stderr(true, program, args, dir_);
  EXPECT_EQ(piped.code, 2);
  EXPECT_EQ(shown.code, 2);
  // The run ends with a missing procedure: its one line names the cause, with or without progress.
  const std::string cause =
      "appxref: a procedure that the application runs is not in its procedure file; the error "
      "list (errlist.txt, and the end of SHOPAPP.LST) names each one";
  EXPECT_EQ(piped.err, cause + "\n");
  EXPECT_EQ(piped.out + shown.out, "");
  for (size_t i = 0; i < listings.size(); ++i)
    EXPECT_EQ(read(listings[i]), piped_listings[i]) << listings[i];
  std::string rest;
  std::vector<std::string> draws = progress_draws(shown.err, &rest);
  EXPECT_EQ(rest, cause + "\r\n");  // the terminal's line end
  // A slow machine may redraw while the files are read; the first draw, the last one before the
  // line is cleared and the clearing are the same on every machine.
  ASSERT_GE(draws.size(), 3u) << shown.err;
  const size_t n = draws.size();
  EXPECT_EQ(draws[0], "appxref: 1 command file opened, 0 lines read; reading SHOP.CMD");
  for (size_t i = 1; i + 2 < n; ++i)
    EXPECT_TRUE(std::regex_match(
        draws[i], std::regex("appxref: [1-7] command files? opened, [0-9]+ lines read; reading .+")))
        << draws[i];
  EXPECT_TRUE(std::regex_match(
      draws[n - 2], std::regex("appxref: [67] command files opened, [1-9][0-9]* lines read; writing the listings")))
      << draws[n - 2];
  EXPECT_EQ(draws[n - 1], "");
}

}  // namespace
