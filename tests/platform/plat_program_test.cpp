// tests/platform/plat_program_test.cpp: the running program's directory and the terminal on
// standard error (a pseudo-terminal of a chosen width, and a pipe, which is no terminal).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "tests/support/console_child.h"

namespace {

TEST(PlatProgramTest, ProgramDirectoryIsTheExecutablesDirectory) {
  std::string dir;
  ASSERT_TRUE(plat_program_directory(&dir));
  EXPECT_TRUE(std::filesystem::equivalent(dir, std::string(VESPRA_BUILD_DIR) + "/tests")) << dir;
}

TEST(PlatProgramTest, StandardErrorOnATerminalOrAPipe) {
  auto probe = [] {
    std::printf("%d %d", plat_error_is_terminal() ? 1 : 0, plat_error_columns());
    return 0;
  };
  WatchedResult terminal = run_watching_stderr(true, probe, 97);
  ASSERT_EQ(terminal.code, 0);
  EXPECT_EQ(terminal.out, "1 97");
  WatchedResult piped = run_watching_stderr(false, probe);
  ASSERT_EQ(piped.code, 0);
  EXPECT_EQ(piped.out, "0 0");
}

}  // namespace
