// tests/platform/plat_share_modes_test.cpp: DOS sharing between opens, in one process and across two.
#include <sys/stat.h>

#include "platform/platform.h"
#include "tests/platform/plat_test_dir.h"

namespace {

// Second open's answer (0 = opened) when the first open of the file is still held.
struct ShareCase {
  // Codes for plat_open(): the high hex digit is the sharing (1 denies all, 2 denies writing, 4
  // denies nothing), the low digit the access (0 read, 1 write, 2 both).
  int first, second;
  int answer;
};
// Each open must accept the other, whichever came first. 0x20 then 0x42 fails because the second
// wants the writing that the first denies; 0x42 then 0x20 fails because the second denies the
// writing that the first already has. Two 0x20 opens only read, so both pass.
const ShareCase kMatrix[] = {
    {0x12, 0x12, kDosErrSharing}, {0x12, 0x42, kDosErrSharing}, {0x12, 0x20, kDosErrSharing},
    {0x42, 0x12, kDosErrSharing}, {0x42, 0x42, 0},              {0x42, 0x20, kDosErrSharing},
    {0x20, 0x12, kDosErrSharing}, {0x20, 0x42, kDosErrSharing}, {0x20, 0x20, 0},
};

class ShareModesTest : public PlatDirTest {
 protected:
  void SetUp() override {
    PlatDirTest::SetUp();
    write_file("DB1.VQF", "dictionary");
    name_ = path("DB1.VQF");
  }
  std::string name_;
};

// Opens and closes at once, so a probe that succeeds leaves no claim behind to disturb the next
// one.
int try_open(const char* name, int code) {
  int h = plat_open(name, code);
  if (h < 0) return plat_last_error();
  plat_close(h);
  return 0;
}

TEST_F(ShareModesTest, MatrixWithinOneProcess) {
  for (const ShareCase& c : kMatrix) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
    int first = plat_open(name_.c_str(), c.first);
    ASSERT_GE(first, 0);
    EXPECT_EQ(try_open(name_.c_str(), c.second), c.answer);
    plat_close(first);
    EXPECT_EQ(try_open(name_.c_str(), c.second), 0) << "the claim must end with the close";
  }
}

TEST_F(ShareModesTest, MatrixAcrossProcesses) {
  for (const ShareCase& c : kMatrix) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
    int first = plat_open(name_.c_str(), c.first);
    ASSERT_GE(first, 0);
    const char* name = name_.c_str();
    int second = c.second;
    // The child is forked while the first open is held and inherits a copy of the parent's state,
    // yet must get the same answers as the one-process matrix. The answer travels as an exit
    // status, so it has to fit in 8 bits; -1 from a dead child matches no expected answer.
    EXPECT_EQ(run_in_child([&] { return try_open(name, second); }), c.answer);
    plat_close(first);
  }
}

TEST_F(ShareModesTest, ChildHoldingExclusiveOpenBlocksParentUntilItEnds) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // The open is never closed here: the end of the process alone has to release the claim.
    // _exit() keeps the child from running the fixture's clean-up.
    int h = plat_open(name_.c_str(), 0x12);
    char c = h >= 0 ? 'y' : 'n';
    ssize_t ignored = write(ready[1], &c, 1);
    (void)ignored;
    plat_sleep_ms(300);
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has its open, so the probe below cannot come too early.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(try_open(name_.c_str(), 0x20), kDosErrSharing);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(try_open(name_.c_str(), 0x20), 0) << "a process's claims end with it";
  close(ready[0]);
  close(ready[1]);
}

// Eight processes open the file at the same moment and keep it open until all have answered.
int opens_that_pass_a_race(const std::string& name, int code) {
  constexpr int kRacers = 8;
  // No byte is ever sent through start or finish: closing the parent's write end gives all the
  // children end of file together.
  int start[2], answers[2], finish[2];
  if (pipe(start) != 0 || pipe(answers) != 0 || pipe(finish) != 0) return -1;
  for (int i = 0; i < kRacers; ++i) {
    if (fork() == 0) {
      // Each child inherits these write ends; one left open in any child would keep the reads from
      // ever returning.
      close(start[1]);
      close(finish[1]);
      char c;
      ssize_t ignored = read(start[0], &c, 1);  // returns when the parent closes its end
      int h = plat_open(name.c_str(), code);
      c = h >= 0 ? 'y' : 'n';
      ignored = write(answers[1], &c, 1);
      // Holding the open until all answers are counted matters: if a racer ended early, a later
      // exclusive open could rightly pass and be counted as a second winner.
      ignored = read(finish[0], &c, 1);
      (void)ignored;
      _exit(0);
    }
  }
  close(start[0]);
  close(answers[1]);
  close(finish[0]);
  close(start[1]);
  int passed = 0;
  for (int i = 0; i < kRacers; ++i) {
    char c = 0;
    if (read(answers[0], &c, 1) == 1 && c == 'y') ++passed;
  }
  close(finish[1]);
  // Reaps all racers, so that no claim is left for the next race on the same file.
  while (wait(nullptr) > 0) {
  }
  close(answers[0]);
  return passed;
}

TEST_F(ShareModesTest, SimultaneousOpens) {
  // At most one, not exactly one: racers may refuse one another, but two must never pass.
  EXPECT_LE(opens_that_pass_a_race(name_, 0x12), 1) << "two exclusive opens at once";
  EXPECT_EQ(opens_that_pass_a_race(name_, 0x42), 8) << "shared opens never refuse each other";
  EXPECT_EQ(opens_that_pass_a_race(name_, 0x20), 8);
}

TEST_F(ShareModesTest, CreateAndDeleteRespectOpensOfOthers) {
  int reader = plat_open(name_.c_str(), 0x20);  // read, deny write
  ASSERT_GE(reader, 0);
  EXPECT_EQ(plat_create(name_.c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrSharing);
  EXPECT_EQ(read_file("DB1.VQF"), "dictionary") << "a refused create must not truncate";
  EXPECT_EQ(plat_delete(name_.c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrSharing);
  plat_close(reader);
  EXPECT_EQ(plat_delete(name_.c_str()), 0);
}

TEST_F(ShareModesTest, OpenCodesOutsideTheSharingModes) {
  // A code of 15 or less denies all; bit 7 (no inheritance) does not change the sharing.
  int old_style = plat_open(name_.c_str(), 0x02);
  ASSERT_GE(old_style, 0);
  EXPECT_EQ(try_open(name_.c_str(), 0x40), kDosErrSharing);
  plat_close(old_style);
  // 0xC2 is 0x80 + 0x42, so it shares just as 0x42 does.
  int private_open = plat_open(name_.c_str(), 0xC2);
  ASSERT_GE(private_open, 0);
  EXPECT_EQ(try_open(name_.c_str(), 0x42), 0);
  plat_close(private_open);
  // The sharing digit 5 lies past the last mode, 4, and a negative code is no mode at all.
  EXPECT_EQ(try_open(name_.c_str(), 0x52), kDosErrInvalidAccess);
  EXPECT_EQ(try_open(name_.c_str(), -1), kDosErrInvalidAccess);
}

TEST_F(ShareModesTest, ReadOnlyFileRefusesWriting) {
  ASSERT_EQ(chmod(name_.c_str(), 0444), 0);
  EXPECT_EQ(try_open(name_.c_str(), 0x42), kDosErrAccessDenied);
  EXPECT_EQ(try_open(name_.c_str(), 0x11), kDosErrAccessDenied);
  EXPECT_EQ(try_open(name_.c_str(), 0x20), 0);
  EXPECT_EQ(plat_create(name_.c_str()), -1);
  // POSIX unlink() goes by the directory's permissions, not the file's, so this refusal depends on
  // plat_delete() heeding the file's own mode.
  EXPECT_EQ(plat_delete(name_.c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrAccessDenied);
}

}  // namespace
