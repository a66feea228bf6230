// tests/common/program_help_test.cpp: the help table every executable describes itself with: the
// help text's layout (one line per argument and code, continuation lines, a name too long for its
// column), --help and --version answered only as the only argument, and the failure line's
// fallback to the code's own text.
#include "common/program_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dblib/dblib.h"  // the tool set's version is the library's

namespace {

constexpr const char* kSynopsis[] = {"vqtool FILE", "vqtool FILE OUT"};
constexpr HelpItem kArguments[] = {
    {"FILE", "the file to read"},
    {"", "on a second line"},
    {"--a-very-long-option N", "still on its own line"},
};
constexpr ExitCodeItem kCodes[] = {{0, "done"}, {2, "a wrong command line"}, {7, "no room"}};
const ProgramHelp kHelp = {"vqtool", "Does one thing.", kSynopsis, kArguments, kCodes, "vqtool(1)", 2, 7};

TEST(ProgramHelp, HelpTextHasOneLinePerArgumentAndCode) {
  EXPECT_EQ(program_help_text(kHelp),
            "usage: vqtool FILE\n"
            "       vqtool FILE OUT\n"
            "\n"
            "Does one thing.\n"
            "\n"
            "Arguments and options:\n"
            "  FILE          the file to read\n"
            "                on a second line\n"
            "  --a-very-long-option N  still on its own line\n"
            "  --help        this text (as the only argument)\n"
            "  --version     the name and version (as the only argument)\n"
            "\n"
            "Exit codes:\n"
            "  0             done\n"
            "  2             a wrong command line\n"
            "  7             no room\n"
            "\n"
            "Manual page: vqtool(1) (man vqtool once installed; in the checkout, man -l on the page "
            "beside the sources).\n");
  EXPECT_EQ(program_usage_text(kHelp),
            "usage: vqtool FILE\n       vqtool FILE OUT\nTry 'vqtool --help' for more.\n");
}

TEST(ProgramHelp, AnsweredOnlyAsTheOnlyArgument) {
  struct Case { std::vector<const char*> argv; };
  const Case kNotAnswered[] = {
      {{"vqtool"}}, {{"vqtool", "--help", "x"}}, {{"vqtool", "x", "--version"}},
      {{"vqtool", "-h"}}, {{"vqtool", "--HELP"}}, {{"vqtool", "help"}},
  };
  for (const Case& c : kNotAnswered) {
    int code = -1;
    EXPECT_FALSE(answer_help_or_version(kHelp, static_cast<int>(c.argv.size()), c.argv.data(), &code));
    EXPECT_EQ(code, -1);
  }
  testing::internal::CaptureStdout();
  const char* version[] = {"vqtool", "--version"};
  int code = -1;
  EXPECT_TRUE(answer_help_or_version(kHelp, 2, version, &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("vqtool (VESPRA Documenter) ") + DBLIB_VERSION + "\n");
}

TEST(ProgramHelp, FailureLineFallsBackToTheCodesText) {
  testing::internal::CaptureStderr();
  say_exit_failure(kHelp, 7, "");
  say_exit_failure(kHelp, 7, "cannot write OUT: No space left on device");
  say_exit_failure(kHelp, 99, "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vqtool: no room\nvqtool: cannot write OUT: No space left on device\nvqtool: exit code 99\n");
}

}  // namespace
