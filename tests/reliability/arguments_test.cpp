// tests/reliability/arguments_test.cpp: every program run as a process with odd command lines:
// no arguments, empty ones, 10,000 characters, bytes outside ASCII, names with blanks, a
// directory where a file belongs, and files it may not read or write. Each ends with its own
// defined exit code, never a signal, and touches nothing it was not asked to write.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/reliability_fixture.h"

namespace {

const std::string kLong(10000, 'A');
const std::string kLongOdd = std::string(5000, '\xe4') + std::string(5000, '\\');
const std::string kNonAscii = "\xe4\xf6\xfc\xff\x01\x7f";

struct ArgCase {
  std::vector<std::string> args;
  int code;
  bool as_nobody = false;
};

class Arguments : public ReliabilityTest {
 protected:
  void SetUp() override {
    ReliabilityTest::SetUp();
    // Reachable by the unprivileged user of the permission cases.
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    std::string error;
    ASSERT_TRUE(vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd", base("SHOP"), &error))
        << error;
    // The library opens a database for reading and writing (it writes nothing): the sample's
    // files may be opened so by anyone.
    for (int digit = 1; digit <= 3; ++digit) chmod(file("SHOP", digit).c_str(), 0666);
    std::filesystem::create_directory(dir_ + "/A_DIR");
    // A database whose first file is a directory.
    std::filesystem::create_directory(dir_ + "/DIRDB1.vqf");
    // A database, a text file and a directory no one may read, and a file no one may write
    // (root excepted: its cases run as an unprivileged user).
    std::filesystem::copy_file(file("SHOP", 1), dir_ + "/LOCKED1.vqf");
    std::filesystem::copy_file(file("SHOP", 2), dir_ + "/LOCKED2.vqf");
    std::filesystem::copy_file(file("SHOP", 3), dir_ + "/LOCKED3.vqf");
    chmod((dir_ + "/LOCKED1.vqf").c_str(), 0);
    chmod((dir_ + "/LOCKED2.vqf").c_str(), 0666);
    chmod((dir_ + "/LOCKED3.vqf").c_str(), 0666);
    write_text("SECRET.TXT", "secret\n");
    chmod((dir_ + "/SECRET.TXT").c_str(), 0);
    std::filesystem::create_directory(dir_ + "/SECRETDIR");
    write_text("SECRETDIR/X.CMD", "x\n");
    chmod((dir_ + "/SECRETDIR").c_str(), 0);
    write_text("KEEP.OUT", "keep\n");
    chmod((dir_ + "/KEEP.OUT").c_str(), 0444);
    write_text("with blank.cmd", "RUN MENU\r\n");
    write_text("MENU.CMD", "CLS\r\n");
    write_text("PROCS.CMD", "$COMMAND\r\nMAIN\r\nCLS\r\n");
    write_text("TAVO.CFG", "2     CMDAPPCMDAPPCMDAPP\r\n");
    write_text(kNonAscii + ".cmd", "RUN MENU\r\n");
  }

  void TearDown() override {
    chmod((dir_ + "/SECRETDIR").c_str(), 0755);
    ReliabilityTest::TearDown();
  }

  void write_text(const std::string& name, const std::string& text) const {
    write_bytes(dir_ + "/" + name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  void expect_codes(const std::string& program, const std::vector<ArgCase>& cases) {
    for (const ArgCase& c : cases) {
      std::string trace = program;
      for (const std::string& a : c.args) trace += " [" + (a.size() > 40 ? a.substr(0, 40) + "..." : a) + "]";
      SCOPED_TRACE(trace);
      const ProgramResult r = run_program(program, c.args, c.as_nobody);
      EXPECT_EQ(r.signal, 0) << r.err;
      EXPECT_EQ(r.exit_code, c.code) << r.err;
    }
    EXPECT_EQ(text_of(dir_ + "/KEEP.OUT"), "keep\n");
  }
};

TEST_F(Arguments, Namelist) {
  expect_codes("namelist", {
      {{}, 9},
      {{"", "", ""}, 5},
      {{kLong, "FORMS", "BOSS"}, 9},
      {{"SHOP", kLong, "BOSS"}, 9},
      {{"SHOP", "FORMS", kLong}, 9},
      {{kLongOdd, "FORMS", "BOSS"}, 9},
      {{kNonAscii, "FORMS", "BOSS"}, 5},
      {{"SHOP", kNonAscii, "BOSS"}, 0},
      {{"SHOP", "FORMS", kNonAscii}, 4},
      {{"SHOP EXTRA WORDS", "FORMS", "BOSS"}, 0},
      {{"SHOP", "FORMS", "BO SS"}, 4},
      {{"DIRDB", "FORMS", "BOSS"}, 5},
      {{"A_DIR", "FORMS", "BOSS"}, 5},
      {{"LOCKED", "FORMS", "BOSS"}, 5, true},
  });
}

TEST_F(Arguments, Dictdoc) {
  expect_codes("dictdoc", {
      {{}, 9},
      {{"", "", "", ""}, 1},
      {{kLong, "R.DOC", "0", "BOSS"}, 9},
      {{"SHOP", kLong, "0", "BOSS"}, 9},
      {{"SHOP", "R.DOC", kLong, "BOSS"}, 0},
      {{"SHOP", "R.DOC", "0", kLong}, 9},
      {{"SHOP", "R.DOC", "0", "BOSS", kLong}, 9},
      {{kNonAscii, "R.DOC", "0", "BOSS"}, 1},
      {{"SHOP", kNonAscii, "3", "BOSS"}, 0},
      {{"SHOP", "R.DOC", kNonAscii, "BOSS"}, 0},
      {{"SHOP", "R.DOC", "0", kNonAscii}, 2},
      {{"SHOP EXTRA", "with blank.doc", " 1", "BOSS"}, 0},
      {{"SHOP", "A_DIR", "0", "BOSS"}, 3},
      {{"DIRDB", "R.DOC", "0", "BOSS"}, 1},
      {{"LOCKED", "R.DOC", "0", "BOSS"}, 1, true},
      {{"SHOP", "KEEP.OUT", "0", "BOSS"}, 3, true},
  });
}

// The analyser's listings and work files go to the current directory; the case run as the
// unprivileged user comes first, before the others create them as root.
TEST_F(Arguments, Appxref) {
  expect_codes("appxref", {
      {{"80", "1", "1", "NOBODY.LST", "", "SECRET.TXT"}, 9, true},
      {{}, 231},  // the analyser's 999, of which a process passes on the low byte
      {{"", "", "", "", "", ""}, 9},
      {{"80", "1", "1", "A.LST", "", "MENU.CMD"}, 0},
      {{"80", "1", "1", "A.LST", "", "with blank.cmd"}, 1},  // read; the MENU it runs is not there
      {{"80", "1", "1", "A.LST", "", "MAIN", "in", "PROCS.CMD"}, 0},
      {{"80", "1", "1", "A.LST", "", "MAIN", "ON", "PROCS.CMD"}, 231},
      {{kLong, kLong, kLong, "A.LST", "", "MENU.CMD"}, 0},
      {{"-99999999999", "99999999999999", "-5", "A.LST", "", "MENU.CMD"}, 0},
      {{"80", "1", "1", kLong, "", "MENU.CMD"}, 4},
      {{"80", "1", "1", "A.LST", kLong, "MENU.CMD"}, 9},
      {{"80", "1", "1", "A.LST", "", kLong}, 9},
      {{"80", "1", "1", "A.LST", "", kLongOdd, "IN", kLong}, 9},
      {{"80", "1", "1", "A.LST", kNonAscii, "MENU.CMD"}, 9},
      {{"80", "1", "1", "out " + kNonAscii, "", kNonAscii + ".cmd"}, 1},
      {{"80", "1", "1", "A.LST", "", "A_DIR"}, 9},
      {{"80", "1", "1", "A_DIR", "", "MENU.CMD"}, 4},
      {{"80", "1", "1", "A.LST", "", "MAIN", "IN", "A_DIR"}, 9},
      {{"80", "1", "1", "A.LST", "", "MENU.CMD", "extra"}, 0},
  });
  // Without a readable configuration.
  std::filesystem::remove(dir_ + "/TAVO.CFG");
  std::filesystem::create_directory(dir_ + "/TAVO.CFG");
  expect_codes("appxref", {{{"80", "1", "1", "A.LST", "", "MENU.CMD"}, 8}});
}

TEST_F(Arguments, Srclist) {
  expect_codes("srclist", {
      {{}, 9},
      {{""}, 2},
      {{"", "", ""}, 2},
      {{kLong}, 2},
      {{kLongOdd, "L.OUT"}, 2},
      {{"with blank.cmd", "L.OUT", kLong}, 0},
      {{"with blank.cmd", kLong}, 4},
      {{kNonAscii + ".cmd", "out " + kNonAscii, "1"}, 0},
      {{"with blank.cmd", "with blank.out", "1"}, 0},
      {{"A_DIR", "L.OUT"}, 2},
      {{"with blank.cmd", "A_DIR"}, 4},
      {{"SECRET.TXT", "NOBODY.OUT"}, 2, true},
      {{"with blank.cmd", "KEEP.OUT"}, 4, true},
      {{"with blank.cmd", "L.OUT", "1", "extra", kLong}, 0},
  });
}

TEST_F(Arguments, Dirlist) {
  expect_codes("dirlist", {
      {{""}, 1},
      {{"", "L.OUT"}, 1},
      {{kLong, "L.OUT"}, 2},
      {{kLongOdd, "L.OUT"}, 2},
      {{"*.*", kLong}, 4},
      {{kNonAscii + "*.*", "L.OUT"}, 0},
      {{"with blank.cmd", "with blank.out"}, 0},
      {{"A_DIR", "L.OUT"}, 0},
      {{"A_DIR\\*.*", "L.OUT"}, 0},
      {{"*.*", "A_DIR"}, 4},
      {{"SECRETDIR\\*.*", "NOBODY.OUT"}, 2, true},
      {{"*.CMD", "KEEP.OUT"}, 4, true},
      {{"*.*", "L.OUT", kLong}, 9},
  });
}

}  // namespace
