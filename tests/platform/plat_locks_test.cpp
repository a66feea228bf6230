// tests/platform/plat_locks_test.cpp: non-blocking byte-range locks between opens and processes.
#include "platform/platform.h"
#include "tests/platform/plat_test_dir.h"

namespace {

// The two offsets lie far enough apart that the ranges tried around them, 126 to 145 and 56 to 59,
// do not overlap.
constexpr uint32_t kOpenLockByte = 136;
constexpr uint32_t kFirstTableByte = 56;

// Each test gets two separate opens of one 512-byte file in the same process, so a conflict
// between a_ and b_ is one between handles, not processes.
class LocksTest : public PlatDirTest {
 protected:
  void SetUp() override {
    PlatDirTest::SetUp();
    write_file("db1.vqf", std::string(512, '\0'));
    name_ = path("db1.vqf");
    a_ = plat_open(name_.c_str(), 0x42);
    b_ = plat_open(name_.c_str(), 0x42);
    ASSERT_GE(a_, 0);
    ASSERT_GE(b_, 0);
  }
  void TearDown() override {
    // The forced answer is not tied to a handle, so it is cleared here even when a test stops
    // early; otherwise it would reach the tests that follow.
    plat_test_set_lock_answer(0);
    plat_close(a_);
    plat_close(b_);
    PlatDirTest::TearDown();
  }
  std::string name_;
  int a_ = -1, b_ = -1;
};

TEST_F(LocksTest, TwoOpensInOneProcessConflict) {
  ASSERT_EQ(plat_lock(a_, kOpenLockByte, 1), 0);
  EXPECT_EQ(plat_lock(b_, kOpenLockByte, 1), kDosErrLock);
  EXPECT_EQ(plat_last_error(), kDosErrLock);
  // Bytes 126 to 145 are asked for and only 136 is taken; one shared byte is enough for a refusal.
  EXPECT_EQ(plat_lock(b_, kOpenLockByte - 10, 20), kDosErrLock) << "an overlapping range";
  EXPECT_EQ(plat_lock(b_, kFirstTableByte, 1), 0) << "a different byte is free";

  // Closing a third handle of the file must not drop a's lock (POSIX record locks would).
  int c = plat_open(name_.c_str(), 0x42);
  ASSERT_GE(c, 0);
  plat_close(c);
  EXPECT_EQ(plat_lock(b_, kOpenLockByte, 1), kDosErrLock);

  // With the byte released the roles change over: b gets it and a is now the one refused.
  ASSERT_EQ(plat_unlock(a_, kOpenLockByte, 1), 0);
  EXPECT_EQ(plat_lock(b_, kOpenLockByte, 1), 0);
  EXPECT_EQ(plat_lock(a_, kOpenLockByte, 1), kDosErrLock);
}

TEST_F(LocksTest, LockInOneProcessRefusedInAnother) {
  ASSERT_EQ(plat_lock(a_, kOpenLockByte, 1), 0);
  const char* name = name_.c_str();
  auto child_try_lock = [name] {
    // The child opens the file itself rather than using the inherited a_, so that it competes as a
    // separate open. Adding 100 keeps a failed open apart from an answer of plat_lock.
    int h = plat_open(name, 0x42);
    if (h < 0) return 100 + plat_last_error();
    return plat_lock(h, kOpenLockByte, 1);
  };
  EXPECT_EQ(run_in_child(child_try_lock), kDosErrLock);
  ASSERT_EQ(plat_unlock(a_, kOpenLockByte, 1), 0);
  // The child never unlocks; its lock goes when the process ends, which is why a_ can take the
  // byte again.
  EXPECT_EQ(run_in_child(child_try_lock), 0);
  EXPECT_EQ(plat_lock(a_, kOpenLockByte, 1), 0) << "relock after the child's lock ended";
}

TEST_F(LocksTest, SameHandleFollowsDosRules) {
  // The held range is bytes 56 to 59. A partial unlock of 56 and 57 must fail and release nothing,
  // which b shows by being refused byte 59.
  ASSERT_EQ(plat_lock(a_, kFirstTableByte, 4), 0);
  EXPECT_EQ(plat_lock(a_, kFirstTableByte + 2, 1), kDosErrLock) << "no nesting on one handle";
  EXPECT_EQ(plat_unlock(a_, kFirstTableByte, 2), kDosErrLock) << "only part of a held range";
  EXPECT_EQ(plat_lock(b_, kFirstTableByte + 3, 1), kDosErrLock) << "still whole";
  EXPECT_EQ(plat_unlock(a_, kOpenLockByte, 1), 0) << "a range never locked";
  EXPECT_EQ(plat_unlock(a_, kFirstTableByte, 4), 0);
  EXPECT_EQ(plat_unlock(a_, kFirstTableByte, 4), 0) << "a second unlock changes nothing";
  EXPECT_EQ(plat_lock(b_, kFirstTableByte, 4), 0);
}

TEST_F(LocksTest, LocksAndSharingClaimsDoNotMeet) {
  // Locks up to the top of the 32-bit range leave the sharing claims alone, and back.
  ASSERT_EQ(plat_lock(a_, 0, 0xFFFFFFFFu), 0);
  int third = plat_open(name_.c_str(), 0x42);
  EXPECT_GE(third, 0);
  plat_close(third);
  // A range from 0 with length 0xFFFFFFFF ends at byte 0xFFFFFFFE, so this asks for the last byte
  // a holds.
  EXPECT_EQ(plat_lock(b_, 0xFFFFFFFEu, 1), kDosErrLock);
  EXPECT_EQ(plat_unlock(a_, 0, 0xFFFFFFFFu), 0);
}

TEST_F(LocksTest, ForcedAnswerAndBadHandles) {
  plat_test_set_lock_answer(kDosErrNetGone);
  EXPECT_EQ(plat_lock(a_, kOpenLockByte, 1), kDosErrNetGone);
  EXPECT_EQ(plat_unlock(a_, kOpenLockByte, 1), kDosErrNetGone);
  EXPECT_EQ(plat_last_error(), kDosErrNetGone);
  plat_test_set_lock_answer(0);
  // One handle may not lock a byte twice, so this success also shows that the forced calls above
  // took no real lock.
  EXPECT_EQ(plat_lock(a_, kOpenLockByte, 1), 0);

  EXPECT_EQ(plat_lock(-1, 0, 1), kDosErrInvalidHandle);
  EXPECT_EQ(plat_unlock(1, 0, 1), kDosErrInvalidHandle) << "standard output is no file handle";
  int closed = plat_open(name_.c_str(), 0x42);
  plat_close(closed);
  // The number was valid a moment ago; closing must make it as unusable as -1.
  EXPECT_EQ(plat_lock(closed, 0, 1), kDosErrInvalidHandle);
}

}  // namespace
