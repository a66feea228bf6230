// tests/platform/plat_run_filter_test.cpp: helper programs as filters, making directories and
// renaming files.
// A filter that echoes several megabytes shows that input and output move together (a program
// that writes while it reads would otherwise hang both sides); exit statuses, standard error, a
// program that is not there and one that stops reading early are each answered as documented.
#include <sys/stat.h>

#include "platform/platform.h"
#include "tests/platform/plat_test_dir.h"

namespace {

class RunFilterTest : public PlatDirTest {};

TEST_F(RunFilterTest, LargeInputComesBackWhole) {
  std::string input;
  for (int i = 0; input.size() < (4u << 20); ++i) input += "line " + std::to_string(i) + "\n";
  const char* argv[] = {"cat", nullptr};
  std::string output;
  ASSERT_EQ(plat_run_filter(argv, input, &output, nullptr), 0);
  EXPECT_EQ(output, input);
}

TEST_F(RunFilterTest, StatusAndStandardErrorAreReported) {
  const char* argv[] = {"sh", "-c", "echo out; echo err >&2; exit 3", nullptr};
  std::string output, errors;
  EXPECT_EQ(plat_run_filter(argv, "", &output, &errors), 3);
  EXPECT_EQ(output, "out\n");
  EXPECT_EQ(errors, "err\n");
}

TEST_F(RunFilterTest, MissingProgramAndEarlyStop) {
  const char* missing[] = {"vespra-no-such-program", nullptr};
  std::string errors;
  EXPECT_EQ(plat_run_filter(missing, "x", nullptr, &errors), -1);
  EXPECT_NE(errors.find("vespra-no-such-program"), std::string::npos) << errors;
  EXPECT_FALSE(plat_program_exists("vespra-no-such-program"));
  EXPECT_TRUE(plat_program_exists("sh"));

  // The program reads nothing and exits: the caller neither hangs nor dies of SIGPIPE.
  const char* quits[] = {"true", nullptr};
  EXPECT_EQ(plat_run_filter(quits, std::string(1 << 20, 'x'), nullptr, nullptr), 0);
}

TEST_F(RunFilterTest, RenameReplacesTheTarget) {
  write_file("a", "new");
  write_file("b", "old");
  EXPECT_EQ(plat_rename(path("a").c_str(), path("b").c_str()), 0);
  EXPECT_EQ(read_file("b"), "new");
  EXPECT_EQ(plat_rename(path("a").c_str(), path("c").c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrFileNotFound);
}

TEST_F(RunFilterTest, MakeDirectory) {
  EXPECT_EQ(plat_make_directory(path("new").c_str()), 0);
  EXPECT_EQ(plat_make_directory(path("new").c_str()), 0);  // already there
  struct stat st;
  ASSERT_EQ(stat(path("new").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(plat_make_directory(path("missing/sub").c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrPathNotFound);
  write_file("plain", "x");
  EXPECT_EQ(plat_make_directory(path("plain").c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrAccessDenied);
}

}  // namespace
