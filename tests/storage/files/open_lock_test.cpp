// tests/storage/files/open_lock_test.cpp: the open lock byte of a shared database: nesting within this
// process, release only at depth 0, and no locking at all while locking is inactive.
#include <gtest/gtest.h>

#include "dblib/storage/files/locks.h"
#include "dblib/storage/open/open_db.h"
#include "tests/storage/storage_dir.h"

using namespace dblib;

namespace {

class OpenLockTest : public StorageDirTest {
 protected:
  void TearDown() override {
    lib_settings.multi_user = 0;
    StorageDirTest::TearDown();
  }
  // What another open of File 1 gets when it tries the open lock byte (and releases it again).
  int probe() {
    int other = plat_open(file("LOCK", 1).c_str(), 0x42);
    if (other < 0) return -1;
    int answer = plat_lock(other, 136, 1);
    if (answer == 0) plat_unlock(other, 136, 1);
    plat_close(other);
    return answer;
  }
};

TEST_F(OpenLockTest, NestedTakesReleaseTheByteOnlyAtTheOutermostRelease) {
  build("database LOCK kind 1\ntable T\n column A integer\nend\n", "LOCK");
  lib_settings.multi_user = 1;
  DbHandle* db = Vqopendb(base("LOCK").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(take_open_lock(db, false), 0);
  ASSERT_EQ(take_open_lock(db, false), 0);
  EXPECT_EQ(db->lock_depth, 2);
  EXPECT_EQ(probe(), 33);
  release_open_lock(db);
  EXPECT_EQ(probe(), 33);
  release_open_lock(db);
  EXPECT_EQ(db->lock_depth, 0);
  EXPECT_EQ(probe(), 0);
  release_open_lock(db);  // one release too many changes nothing
  EXPECT_EQ(db->lock_depth, 0);
}

TEST_F(OpenLockTest, NothingIsLockedWhileLockingIsInactive) {
  build("database LOCK kind 1\ntable T\n column A integer\nend\n", "LOCK");
  DbHandle* db = open_database(base("LOCK").c_str(), 1, kOpenModeReadOnly);
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(db->locking_active, 0);
  EXPECT_EQ(take_open_lock(db, false), 0);
  EXPECT_EQ(lock_region(db, 136, 1, 0), 0);
  EXPECT_EQ(probe(), -1);  // a read-only open denies writers, so probe through a reader
  int reader = plat_open(file("LOCK", 1).c_str(), 0x40);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(plat_lock(reader, 136, 1), 0);
  plat_close(reader);
  release_open_lock(db);
}

TEST_F(OpenLockTest, DelayWaitsTenthsOfASecond) {
  int64_t start = plat_millis();
  delay_ticks(2);
  int64_t waited = plat_millis() - start;
  EXPECT_GE(waited, 200);
  EXPECT_LT(waited, 1000);
  start = plat_millis();
  delay_ticks(0);
  EXPECT_LT(plat_millis() - start, 50);
}

}  // namespace
