// tests/platform/plat_find_test.cpp: DOS name patterns and directory search.
#include <stdlib.h>
#include <sys/stat.h>

#include <vector>

#include "platform/platform.h"
#include "tests/platform/plat_test_dir.h"

namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool match;
};
const MatchCase kMatches[] = {
    {"*.*", "LEDGER.CMD", true},   {"*.*", "README", true},     {"*.*", ".profile", true},
    {"*", "README", true},         {"*", "LEDGER.CMD", false},  {"*.CMD", "ledger.cmd", true},
    {"*.CMD", "ledger.cmdx", false}, {"L*.C*", "LEDGER.CMD", true}, {"L*X.CMD", "LEDGER.CMD", true},
    {"?EDGER.CMD", "LEDGER.CMD", true}, {"?EDGER.CMD", "EDGER.CMD", false},
    {"LEDGER??.*", "LEDGER.CMD", true}, {"LEDG?R", "LEDGER", true}, {"LEDG?R", "LEDGR", false},
    {"*.?", "A.B", true},          {"*.?", "A.BC", false},      {"*.?", "A", true},
    {"a.tar.*", "A.TAR.GZ", true}, {"*.gz", "a.tar.gz", true},  {"ledger.", "LEDGER", true},
    {"*.*", ".", true},            {"*.*", "..", true},         {"*.CMD", "..", false},
    {"*.*", "", false},
};

TEST(DosMatchTest, Patterns) {
  for (const MatchCase& c : kMatches) {
    SCOPED_TRACE(testing::Message() << c.pattern << " vs " << c.name);
    EXPECT_EQ(plat_dos_match(c.pattern, c.name), c.match);
  }
  EXPECT_FALSE(plat_dos_match(nullptr, "A"));
}

// The directory holds names in mixed case, a dot file, a subdirectory and a read-only file, so
// that order, filtering and attributes can all be told apart.
class FindTest : public PlatDirTest {
 protected:
  void SetUp() override {
    PlatDirTest::SetUp();
    write_file("b.cmd", "bb");
    write_file("A.CMD", "a");
    write_file("readme", "r");
    write_file(".hidden", "h");
    make_dir("Sub");
    write_file("locked.cmd", "");
    // Taking away the write permission is what makes this file show up with kAttrReadOnly.
    chmod(path("locked.cmd").c_str(), 0444);
  }
  // Returns the names in the order the search gives them, or a single "error N" when the search
  // does not start, so a test can compare either outcome with one list.
  std::vector<std::string> names(const std::string& pattern, uint8_t attributes) {
    std::vector<std::string> out;
    PlatFindEntry e;
    PlatFind* f = plat_find_first(pattern.c_str(), attributes, &e);
    if (f == nullptr) return {"error " + std::to_string(plat_last_error())};
    // plat_find_first has already filled the first entry, so it is stored before plat_find_next is
    // asked for another.
    do {
      out.push_back(e.name);
      entries_.push_back(e);
    } while (plat_find_next(f, &e));
    plat_find_close(f);
    return out;
  }
  // Grows with every call of names() and is not emptied between calls; a test that counts entries
  // must call it once.
  std::vector<PlatFindEntry> entries_;
};

using Names = std::vector<std::string>;

// The order ignores case, which puts Sub after readme although its capital sorts first by byte
// value. Hidden files and directories appear only when their attribute is asked for.
TEST_F(FindTest, FilterAndOrder) {
  const uint8_t kFiles = kAttrReadOnly | kAttrArchive;
  const uint8_t kAll = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory | kAttrArchive;
  EXPECT_EQ(names(dir_ + "\\*.*", kFiles), (Names{"A.CMD", "b.cmd", "locked.cmd", "readme"}));
  EXPECT_EQ(names(dir_ + "/*.*", kAll),
            (Names{".", "..", ".hidden", "A.CMD", "b.cmd", "locked.cmd", "readme", "Sub"}));
  EXPECT_EQ(names(dir_ + "/*.cmd", kAll), (Names{"A.CMD", "b.cmd", "locked.cmd"}));
  EXPECT_EQ(names(dir_ + "/sub", kAll), (Names{"Sub"}));
  EXPECT_EQ(names(dir_ + "/SUB/*.*", kAll), (Names{".", ".."}));
  // Error 2 means the directory exists but nothing in it matches; error 3 means the directory
  // itself is missing.
  EXPECT_EQ(names(dir_ + "/*.xyz", kAll), (Names{"error 2"}));
  EXPECT_EQ(names(dir_ + "/nodir/*.*", kAll), (Names{"error 3"}));
  EXPECT_EQ(names(dir_ + "/*.*", kAttrVolume), (Names{"error 2"})) << "no volume labels";
}

TEST_F(FindTest, EntryFields) {
  names(dir_ + "/*.*", kAttrReadOnly | kAttrHidden | kAttrDirectory | kAttrArchive);
  // The six entries made in SetUp plus "." and ".." make 8.
  ASSERT_EQ(entries_.size(), 8u);
  auto find = [&](const std::string& n) {
    for (const PlatFindEntry& e : entries_)
      if (e.name == n) return e;
    return PlatFindEntry{};
  };
  EXPECT_EQ(find("b.cmd").attributes, kAttrArchive);
  EXPECT_EQ(find("b.cmd").size, 2);
  EXPECT_EQ(find("locked.cmd").attributes, kAttrArchive | kAttrReadOnly);
  EXPECT_EQ(find(".hidden").attributes, kAttrArchive | kAttrHidden);
  EXPECT_EQ(find("Sub").attributes, kAttrDirectory);
  // Only the directory bit is tested; the other attributes of the parent directory are left open.
  EXPECT_EQ(find("..").attributes & kAttrDirectory, kAttrDirectory);
  // DOS file times store seconds in steps of two, so an odd second could not be represented.
  for (const PlatFindEntry& e : entries_) EXPECT_EQ(e.modified.second % 2, 0) << e.name;
}

TEST_F(FindTest, DriveRootHasNoDotEntries) {
  // Maps drive Q: to the test directory, so its top level acts as a drive root; the variable is
  // removed before the checks so that it does not reach other tests.
  setenv("VESPRA_DRIVE_Q", dir_.c_str(), 1);
  Names root = names("Q:\\*.*", kAttrDirectory);
  Names root_no_dir = names("q:*.*", kAttrDirectory);
  Names sub = names("Q:\\SUB\\*.*", kAttrDirectory);
  unsetenv("VESPRA_DRIVE_Q");
  // Read-only and archive files are listed although only kAttrDirectory was asked for, while
  // .hidden is left out.
  EXPECT_EQ(root, (Names{"A.CMD", "b.cmd", "locked.cmd", "readme", "Sub"}));
  EXPECT_EQ(root_no_dir, root);
  EXPECT_EQ(sub, (Names{".", ".."}));
}

}  // namespace
