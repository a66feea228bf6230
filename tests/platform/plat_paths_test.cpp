// tests/platform/plat_paths_test.cpp: DOS names to host paths: case-blind look-up and the drive map.
#include <stdlib.h>
#include <unistd.h>

#include "platform/platform.h"
#include "tests/platform/plat_test_dir.h"

namespace {

// Lays out a small tree in the temporary directory and maps drive Q to it through the environment,
// which the whole process shares, so TearDown() takes the mapping away again. The tests pass DOS
// names through resolve() and compare the host path, or the error number, as one string.
class PathsTest : public PlatDirTest {
 protected:
  void SetUp() override {
    PlatDirTest::SetUp();
    write_file("Apps/Ledger/Ledger1.VQF", "1");
    // Three entries that differ in case alone; the host file system must tell them apart.
    write_file("Apps/dup/ABC", "upper");
    write_file("Apps/dup/abc", "lower");
    write_file("Apps/dup/Abc", "mixed");
    setenv("VESPRA_DRIVE_Q", dir_.c_str(), 1);
    // DriveMap needs Z to name no drive, whatever environment the tests were started from.
    unsetenv("VESPRA_DRIVE_Z");
  }
  void TearDown() override {
    unsetenv("VESPRA_DRIVE_Q");
    PlatDirTest::TearDown();
  }
  // A failure comes back as "error N", so one EXPECT_EQ checks either outcome.
  std::string resolve(const std::string& dos, bool for_create = false) {
    std::string host;
    if (!plat_host_path(dos.c_str(), for_create, &host)) return "error " + std::to_string(plat_last_error());
    return host;
  }
};

TEST_F(PathsTest, ComponentsAreFoundCaseBlind) {
  std::string expect = path("Apps/Ledger/Ledger1.VQF");
  EXPECT_EQ(resolve(dir_ + "/apps/LEDGER/ledger1.vqf"), expect);
  EXPECT_EQ(resolve(dir_ + "\\APPS\\ledger\\LEDGER1.vqf"), expect);
  // The doubled slash collapses, but the "." component stays in the answer.
  EXPECT_EQ(resolve(dir_ + "/apps//ledger/./ledger1.vqf"), path("Apps/Ledger/./Ledger1.VQF"));
  // Error 2 means that only the last component is missing; error 3 means that a component before
  // it is missing or is no directory.
  EXPECT_EQ(resolve(dir_ + "/apps/ledger/ledger2.vqf"), "error 2");
  EXPECT_EQ(resolve(dir_ + "/apps/payroll/ledger1.vqf"), "error 3");
  EXPECT_EQ(resolve(dir_ + "/apps/ledger/ledger1.vqf/x"), "error 3") << "a file is no directory";
}

TEST_F(PathsTest, ExactSpellingWins) {
  struct Case {
    const char* asked;
    const char* found;
  };
  // "aBC" has no exact entry, so the first match in byte order is taken: "ABC" sorts before "Abc"
  // and "abc".
  const Case kCases[] = {{"ABC", "ABC"}, {"abc", "abc"}, {"Abc", "Abc"}, {"aBC", "ABC"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(resolve(dir_ + "/APPS/DUP/" + c.asked), path("Apps/dup/") + c.found);
  }
}

// A directory that has not changed for a while is read once for its case-blind look-ups; the
// look-ups still see every entry made or removed after that reading.
TEST_F(PathsTest, LookUpsSeeEntriesMadeAfterAnEarlierReading) {
  write_file("Settled/Alpha.CMD", "1");
  // The lower-case name is written first, so order of creation and byte order would give different
  // answers.
  write_file("Settled/gamma", "lower");
  write_file("Settled/GAMMA", "upper");
  sleep(3);  // the directory's times now lie well before the first reading
  const std::string dos = dir_ + "/SETTLED/";
  EXPECT_EQ(resolve(dos + "ALPHA.cmd"), path("Settled/Alpha.CMD"));
  EXPECT_EQ(resolve(dos + "Gamma"), path("Settled/GAMMA")) << "the first spelling in byte order";
  // This miss must not be remembered: the same name has to be found once the file is written.
  EXPECT_EQ(resolve(dos + "BETA.CMD"), "error 2");
  write_file("Settled/beta.cmd", "2");
  EXPECT_EQ(resolve(dos + "BETA.CMD"), path("Settled/beta.cmd"));
  ASSERT_EQ(unlink(path("Settled/GAMMA").c_str()), 0);
  EXPECT_EQ(resolve(dos + "Gamma"), path("Settled/gamma"));
  ASSERT_EQ(unlink(path("Settled/Alpha.CMD").c_str()), 0);
  EXPECT_EQ(resolve(dos + "ALPHA.cmd"), "error 2");
}

TEST_F(PathsTest, CreatedNameKeepsItsSpelling) {
  EXPECT_EQ(resolve(dir_ + "\\APPS\\LEDGER\\New.Lst", true), path("Apps/Ledger/New.Lst"));
  // The file exists as Ledger1.VQF, yet for creation the last component keeps the spelling asked
  // for; only the directories take theirs from the disk.
  EXPECT_EQ(resolve(dir_ + "\\APPS\\LEDGER\\ledger1.vqf", true), path("Apps/Ledger/ledger1.vqf"));
  EXPECT_EQ(resolve(dir_ + "\\APPS\\NEWDIR\\New.Lst", true), "error 3");
  int h = plat_create((dir_ + "\\apps\\ledger\\KY_files.tmp").c_str());
  ASSERT_GE(h, 0);
  plat_close(h);
  EXPECT_EQ(read_file("Apps/Ledger/KY_files.tmp"), "");
}

TEST_F(PathsTest, DriveMap) {
  EXPECT_EQ(resolve("Q:\\APPS\\LEDGER\\LEDGER1.VQF"), path("Apps/Ledger/Ledger1.VQF"));
  // Without a separator after the colon the name still starts at the mapped directory.
  EXPECT_EQ(resolve("q:apps/ledger/ledger1.vqf"), path("Apps/Ledger/Ledger1.VQF"));
  EXPECT_EQ(resolve("Q:"), dir_);
  EXPECT_EQ(resolve("Z:\\APPS"), "error 3") << "an unmapped letter names no drive";
  EXPECT_EQ(plat_open("Z:\\X.VQF", 0x20), -1);
  EXPECT_EQ(plat_last_error(), kDosErrPathNotFound);
  int h = plat_open("Q:\\apps\\ledger\\ledger1.vqf", 0x20);
  EXPECT_GE(h, 0);
  plat_close(h);
  // Drive numbers count from A = 1, so Q is 17 and Z is 26; 0 asks for the current drive.
  EXPECT_GT(plat_free_space_drive(17), 0);  // Q
  EXPECT_EQ(plat_free_space_drive(26), -1);
  EXPECT_GT(plat_free_space_path("Q:\\APPS\\NOT-YET.TXT"), 0);
}

TEST_F(PathsTest, CurrentDirectoryInDosForm) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(path("Apps/Ledger").c_str()), 0);
  std::string cwd;
  // The answers are gathered here and checked only after the old directory is restored, so a
  // failed check cannot leave the process inside a directory that is about to be removed.
  bool ok = plat_current_directory(&cwd);
  int64_t free_here = plat_free_space_drive(0);
  std::string relative = resolve("ledger1.vqf");
  unsetenv("VESPRA_DRIVE_Q");
  std::string host_cwd;
  plat_current_directory(&host_cwd);
  ASSERT_EQ(chdir(old), 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(cwd, "Q:\\Apps\\Ledger");
  EXPECT_GT(free_here, 0);
  // A relative name stays relative; only its case is corrected.
  EXPECT_EQ(relative, "Ledger1.VQF");
  EXPECT_EQ(host_cwd.substr(0, 1), "/") << "outside every drive the host path is given";
}

}  // namespace
