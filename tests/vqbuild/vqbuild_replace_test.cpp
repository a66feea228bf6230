// tests/vqbuild/vqbuild_replace_test.cpp: replacing a database's three files is safe against
// interruption. The program runs under strace, which delivers a signal (or fails the call) at the
// Nth rename: SIGINT waits until all three files are in place; a SIGKILL, which nothing can hold,
// leaves no database that mixes old and new files, and the next run finishes the replacement and
// says so; a failed rename puts the old database back. A build stopped while it writes leaves the
// old database and no temporary file. The renames: the old Files 1, 2, 3 aside, then the new
// Files 2, 3, 1 in.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "tests/vqbuild/vqbuild_support.h"

namespace {

const std::string kProgram = VESPRA_BUILD_DIR "/tools/vqbuild/vqbuild";

struct ShellRun {
  int code;         // as the shell gives it: 128 + N for a program ended by signal N
  std::string out;  // standard output and error
};

ShellRun shell(const std::string& command) {
  ShellRun run{-1, ""};
  FILE* p = popen(("(" + command + ") 2>&1; echo \"[exit $?]\"").c_str(), "r");
  if (p == nullptr) return run;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  pclose(p);
  const size_t at = run.out.rfind("[exit ");
  if (at != std::string::npos) {
    run.code = std::stoi(run.out.substr(at + 6));
    run.out.erase(at);
  }
  return run;
}

bool strace_works() { return shell("strace -f -o /dev/null true").code == 0; }

// The old database has rows 1 and 2, the new one 7, 8 and 9; both index A.
const char kOld[] = "table T\n  column A integer index\n  row 1\n  row 2\nend\n";
const char kNew[] = "table T\n  column A integer index\n  row 7\n  row 8\n  row 9\nend\n";
// Fails on line 4, after the point where an earlier run's leftovers are seen to.
const char kFailing[] = "table T\n  column A integer index\n  row 3\n  row x\nend\n";

class ReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!strace_works()) GTEST_SKIP() << "strace cannot run here (scripts/install-deps.sh installs it)";
    write_text(dir_.file("old.vqd"), kOld);
    write_text(dir_.file("new.vqd"), kNew);
    write_text(dir_.file("failing.vqd"), kFailing);
    ASSERT_EQ(vqbuild("old.vqd").code, 0);
  }

  ShellRun vqbuild(const std::string& description, const std::string& strace_inject = "") {
    std::string command = "cd '" + dir_.file("") + "' && ";
    if (!strace_inject.empty()) command += "strace -f -o /dev/null -e inject=" + strace_inject + " ";
    return shell(command + "'" + kProgram + "' " + description + " DB");
  }

  // The files in the directory besides the descriptions.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.file("")))
      if (entry.path().extension() != ".vqd") names.insert(entry.path().filename().string());
    return names;
  }
  const std::set<std::string> kDatabase{"DB1.vqf", "DB2.vqf", "DB3.vqf"};

  // The values of A along the chain, and whether the index finds the row holding 8 (or 2 in the
  // old database); empty when the database does not open.
  std::vector<int32_t> rows(bool* index_agrees = nullptr) {
    if (Vqsettings() == nullptr) Vqstart();
    std::vector<int32_t> values;
    // From the directory itself: the library takes at most 75 characters of a database's path.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.file(""));
    DbHandle* db = Vqopendb("DB", kDbKindVqf);
    std::filesystem::current_path(before);
    if (db == nullptr) return values;
    TableCursor* cursor = Vqopentable(db, "T");
    EXPECT_NE(cursor, nullptr);
    for (const char* row; cursor != nullptr && (row = Vqnextrow(cursor)) != nullptr;)
      values.push_back(static_cast<int32_t>(static_cast<uint8_t>(row[0]) | static_cast<uint8_t>(row[1]) << 8));
    if (cursor != nullptr) Vqclosetable(cursor);
    if (index_agrees != nullptr && !values.empty()) {
      const int32_t key = values.size() == 3 ? 8 : 2;
      TableCursor* look = Vqopentable(db, "T");
      EXPECT_NE(Vqwhere(look, ("WHERE A EQ " + std::to_string(key)).c_str()), 0);
      int found = 0;
      while (Vqnextrow(look) != nullptr) ++found;
      Vqclosetable(look);
      *index_agrees = found == 1;
    }
    Vqclosedb(db);
    return values;
  }

  ScratchDir dir_;
  const std::vector<int32_t> kOldRows{1, 2}, kNewRows{7, 8, 9};
};

TEST_F(ReplaceTest, AnInterruptionWaitsUntilTheNewDatabaseIsInPlace) {
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("SIGINT at rename " + std::to_string(n));
    ASSERT_EQ(vqbuild("old.vqd").code, 0);
    ShellRun run = vqbuild("new.vqd", "rename:signal=SIGINT:when=" + std::to_string(n));
    EXPECT_EQ(run.code, 130) << run.out;  // ended by the signal, once the files were in place
    bool index_agrees = false;
    EXPECT_EQ(rows(&index_agrees), kNewRows);
    EXPECT_TRUE(index_agrees);
    EXPECT_EQ(files(), kDatabase);
  }
}

TEST_F(ReplaceTest, AKilledReplacementIsNeverMixedAndTheNextRunFinishesIt) {
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("SIGKILL at rename " + std::to_string(n));
    ASSERT_EQ(vqbuild("old.vqd").code, 0);
    ShellRun killed = vqbuild("new.vqd", "rename:signal=SIGKILL:when=" + std::to_string(n));
    ASSERT_EQ(killed.code, 137) << killed.out;
    // The old database until File 1 is moved aside, then none: never old and new files mixed.
    bool index_agrees = false;
    std::vector<int32_t> between = rows(&index_agrees);
    if (n == 1) {
      EXPECT_EQ(between, kOldRows);
      EXPECT_TRUE(index_agrees);
    } else {
      EXPECT_TRUE(between.empty());
      EXPECT_FALSE(std::filesystem::exists(dir_.file("DB1.vqf")));
    }
    // The next run, though its own description fails, first finishes the replacement.
    ShellRun next = vqbuild("failing.vqd");
    EXPECT_EQ(next.code, 1);
    EXPECT_NE(next.out.find("vqbuild: an earlier run was stopped while it replaced DB1.vqf, DB2.vqf and DB3.vqf; "
                            "that replacement is finished now\n"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("failing.vqd: line 4: value 1 (A): x is not an INTEGER"), std::string::npos) << next.out;
    EXPECT_EQ(rows(&index_agrees), kNewRows);
    EXPECT_TRUE(index_agrees);
    EXPECT_EQ(files(), kDatabase);
  }
}

TEST_F(ReplaceTest, AFailedRenamePutsTheOldDatabaseBack) {
  const int file_of_rename[] = {0, 1, 2, 3, 2, 3, 1};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("rename " + std::to_string(n) + " fails");
    ShellRun run = vqbuild("new.vqd", "rename:error=EACCES:when=" + std::to_string(n));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "new.vqd: cannot replace DB" + std::to_string(file_of_rename[n]) +
                           ".vqf: Permission denied; the database is as it was\n");
    bool index_agrees = false;
    EXPECT_EQ(rows(&index_agrees), kOldRows);
    EXPECT_TRUE(index_agrees);
    EXPECT_EQ(files(), kDatabase);
  }
}

// Stopped while the files are written (at the first write of a database file, a positioned
// write of the platform layer): the old database stays, and no temporary file does.
TEST_F(ReplaceTest, ABuildStoppedWhileWritingLeavesTheOldDatabase) {
  ShellRun interrupted = vqbuild("new.vqd", "pwrite64:signal=SIGINT:when=1");
  EXPECT_EQ(interrupted.code, 130) << interrupted.out;
  EXPECT_EQ(rows(), kOldRows);
  EXPECT_EQ(files(), kDatabase);

  ShellRun killed = vqbuild("new.vqd", "pwrite64:signal=SIGKILL:when=1");
  EXPECT_EQ(killed.code, 137);
  EXPECT_EQ(rows(), kOldRows);
  EXPECT_NE(files(), kDatabase);  // its temporary files are still there
  ShellRun next = vqbuild("failing.vqd");
  EXPECT_EQ(next.code, 1);
  EXPECT_NE(next.out.find("vqbuild: removed DB~tmp1.vqf, DB~tmp2.vqf, DB~tmp3.vqf, left by an earlier run that "
                          "was stopped before it replaced the database\n"), std::string::npos) << next.out;
  EXPECT_EQ(rows(), kOldRows);
  EXPECT_EQ(files(), kDatabase);
}

}  // namespace
