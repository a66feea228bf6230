// tests/appxref/appxref_sample_test.cpp: the bundled sample application (samples/shop_app), read
// in-process and by the appxref program as a separate process: its call tree, its two deliberate
// faults in the error list (a missing command file, a missing procedure) and the exit code.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/appxref/appxref_fixture.h"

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

}  // namespace
