// tests/common/checked_output_test.cpp: checked outputs. A staged file takes its name only when
// complete and leaves the earlier file as it was otherwise; a file that cannot take its bytes (a
// file-size limit stands for a full disk) and a full standard output are reported with the name
// and the reason; messages about files never carry a DOS error number.
#include "common/checked_output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/file_errors.h"
#include "platform/platform.h"
#include "tests/support/console_child.h"
#include "tests/support/temp_dir_test.h"

namespace {

using CheckedOutputTest = TempDirTest;
namespace fs = std::filesystem;

TEST_F(CheckedOutputTest, StagedFileTakesItsNameOnlyWhenComplete) {
  const std::string name = write_file("out.csv", "earlier");
  {
    CheckedOutput out;
    ASSERT_TRUE(output_create(&out, name, OutputStaging::kStaged)) << out.error;
    output_write(&out, std::string(300000, 'x'));  // more than one flush
    output_printf(&out, "%s %d\n", "end", 7);
    EXPECT_EQ(read_file(name), "earlier");
    ASSERT_TRUE(output_finish(&out)) << out.error;
    EXPECT_EQ(read_file(name), "earlier");  // complete, but not yet committed
    EXPECT_TRUE(fs::exists(name + ".part"));
    ASSERT_TRUE(output_commit(&out)) << out.error;
  }
  EXPECT_EQ(read_file(name), std::string(300000, 'x') + "end 7\n");
  EXPECT_FALSE(fs::exists(name + ".part"));
}

TEST_F(CheckedOutputTest, StagedFileNotCommittedLeavesTheEarlierOne) {
  const std::string name = write_file("out.csv", "earlier");
  const std::string victim = write_file("victim", "untouched");
  fs::create_symlink(victim, name + ".part");  // planted under the staging name
  for (bool finished : {false, true}) {
    SCOPED_TRACE(finished);
    {
      CheckedOutput out;
      ASSERT_TRUE(output_create(&out, name, OutputStaging::kStaged)) << out.error;
      output_write(&out, "new");
      if (finished) {
        ASSERT_TRUE(output_finish(&out));
      }
    }  // gone without a commit, as on a failure
    EXPECT_EQ(read_file(name), "earlier");
    EXPECT_FALSE(fs::exists(name + ".part"));
  }
  EXPECT_EQ(read_file(victim), "untouched");
}

TEST_F(CheckedOutputTest, FileThatCannotTakeItsBytesIsReported) {
  for (OutputStaging staging : {OutputStaging::kInPlace, OutputStaging::kStaged}) {
    SCOPED_TRACE(staging == OutputStaging::kStaged ? "staged" : "in place");
    const std::string name = write_file("full.json", "earlier");
    ChildResult r = run_with_keys("", [&] {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {1000, 1000};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
      CheckedOutput out;
      if (!output_create(&out, name, staging)) return 99;
      output_write(&out, std::string(500000, 'x'));
      if (!output_failed(&out)) return 97;  // the first flush failed already
      const bool closed = output_close(&out);
      std::fputs(out.error.c_str(), stdout);
      return closed ? 0 : 3;
    });
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "cannot write " + name + ": File too large");  // the system's own words
    if (staging == OutputStaging::kStaged) {
      EXPECT_EQ(read_file(name), "earlier");
    }
    EXPECT_FALSE(fs::exists(name + ".part"));
  }
}

TEST_F(CheckedOutputTest, FullStandardOutputIsReported) {
  const std::string error_file = path("error");
  ChildResult r = run_with_keys("", [&] {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0 || dup2(full, STDOUT_FILENO) < 0) return 98;
    CheckedOutput out;
    output_to_stdout(&out);
    output_write(&out, "a document\n");
    const bool closed = output_close(&out);
    std::ofstream(error_file) << out.error;
    return closed ? 0 : 3;
  });
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(read_file(error_file), "cannot write to standard output: No space left on device");
}

TEST_F(CheckedOutputTest, FilesThatCannotBeMadeNameTheFileAndTheReason) {
  CheckedOutput out;
  EXPECT_FALSE(output_create(&out, path("no/such/dir/x.json"), OutputStaging::kStaged));
  EXPECT_EQ(out.error, "cannot create " + path("no/such/dir/x.json") + ": No such file or directory");
  fs::create_directory(path("dir"));
  EXPECT_FALSE(output_create(&out, path("dir"), OutputStaging::kInPlace));
  EXPECT_EQ(out.error, "cannot create " + path("dir") + ": Is a directory");
  // A read-only file: the platform's own ruling, in words.
  const std::string kept = write_file("kept.txt", "kept");
  fs::permissions(kept, fs::perms::owner_read);
  EXPECT_FALSE(output_create(&out, kept, OutputStaging::kInPlace));
  EXPECT_EQ(out.error, "cannot create " + kept + ": the file is read-only");
  EXPECT_EQ(read_file(kept), "kept");
  // Appending: a missing file is made, an existing one grows, a directory is refused.
  const std::string grown = write_file("grown.txt", "one\n");
  EXPECT_TRUE(output_append(&out, grown));
  output_write(&out, "two\n");
  EXPECT_TRUE(output_close(&out));
  EXPECT_EQ(read_file(grown), "one\ntwo\n");
  EXPECT_FALSE(output_append(&out, path("dir")));
  EXPECT_EQ(out.error, "cannot open " + path("dir") + ": Is a directory");
  for (int code = 0; code <= 100; ++code) {
    const std::string reason = file_error_reason(code);
    EXPECT_EQ(reason.find_first_of("0123456789"), std::string::npos) << code;
  }
}

// A file written under a fixed name refuses a link planted under that name, whatever it points
// at, and leaves the link's target as it was; without a link it is made as usual.
TEST_F(CheckedOutputTest, FixedNameRefusesAPlantedLink) {
  const std::string target = write_file("target.txt", "precious");
  fs::create_symlink(target, path("LIST.LST"));
  fs::create_symlink(path("nowhere.txt"), path("DANGLING.LST"));
  CheckedOutput out;
  for (const char* link : {"LIST.LST", "DANGLING.LST"}) {
    SCOPED_TRACE(link);
    EXPECT_FALSE(output_create(&out, path(link), OutputStaging::kInPlace, OutputLinks::kNoFollow));
    EXPECT_EQ(out.error, "cannot create " + path(link) + ": is a symbolic link");
  }
  EXPECT_EQ(read_file(target), "precious");
  EXPECT_FALSE(fs::exists(path("nowhere.txt")));
  EXPECT_TRUE(output_create(&out, path("PLAIN.LST"), OutputStaging::kInPlace, OutputLinks::kNoFollow));
  output_write(&out, "names");
  EXPECT_TRUE(output_close(&out));
  EXPECT_EQ(read_file(path("PLAIN.LST")), "names");
}

}  // namespace
