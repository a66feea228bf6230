// tests/namelist/namelist_test.cpp: the name-list builder on databases built by vqbuild, run in
// the test's own directory: the exact bytes of both files for forms and reports lists, how the
// list kind and the password are read, every exit code with the files it leaves, and the program
// run as a separate process.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "namelist/namelist.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

constexpr char kMessages[] = "NL00Forms:\nNL01Reports:\nq\n";

// Forms written in an order that exercises the sort: rows of one form in a row, a form that comes
// back after others, names that differ only in letter case, a name of fewer than 8 characters.
constexpr char kShop[] = R"(
database SHOP kind 1
owner BOSS
table CUSTOMER
  column CUSTNO integer
end
form ORDFORM
  table CUSTOMER fields 2
end
form custform
  data "a"
  data "b"
end
form Zeta
  data "z"
end
form ORDFORM
  data "again, after other forms"
end
form CUSTFORM
  data "c"
end
form A_B
  data "underscore: after Z, before a"
end
form ABC
  data "d"
end
form custform
  data "same bytes again, a case variant between"
end
report ORDLIST CUSTOMER
report custlist CUSTOMER
report ORDLIST CUSTOMER
)";

const std::string kShopForms =
    "Forms:\r\nA_B     \r\nABC     \r\nCUSTFORM\r\ncustform\r\nORDFORM \r\nZeta    \r\n\x1A";
const std::string kShopReports = "Reports:\r\ncustlist\r\nORDLIST \r\n\x1A";

struct Outcome {
  int code = -1;
  std::optional<std::string> list;   // nullopt: the file is not there
  std::optional<std::string> count;
};

// Fails the next allocations of the name array once grows_left reaches 0.
int grows_left = 0;
void* failing_grow(void* block, size_t bytes) {
  if (grows_left-- <= 0) return nullptr;
  return std::realloc(block, bytes);
}

class NamelistTest : public DbDirTest {
 protected:
  void SetUp() override {
    DbDirTest::SetUp();
    write_text(dir_ + "/ky_flbld.msg", kMessages);
  }

  void build(const std::string& description, const std::string& name) {
    std::string error;
    ASSERT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
  }

  static void write_text(const std::string& path, const std::string& text) {
    write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }

  std::optional<std::string> file_text(const char* name) const {
    std::string path = dir_ + "/" + name;
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    std::vector<uint8_t> bytes = read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
  }

  // Runs the program in the test's directory with the arguments after the program's name.
  Outcome run(std::vector<std::string> args, NamelistRun* given = nullptr) {
    NamelistRun own;
    NamelistRun* nl = given != nullptr ? given : &own;
    std::vector<char*> argv = {const_cast<char*>("namelist")};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    Outcome out;
    out.code = run_namelist(static_cast<int>(argv.size()) - 1, argv.data(), nl);
    std::filesystem::current_path(was);
    if (nl->db != nullptr) close_files(nl->db);  // the next run opens the database again
    out.list = file_text(kNamelistListFile);
    out.count = file_text(kNamelistCountFile);
    return out;
  }

  // nullopt: the file must not be there.
  void expect_files(const Outcome& out, const std::optional<std::string>& list,
                    const std::optional<std::string>& count) {
    EXPECT_EQ(out.list, list);
    EXPECT_EQ(out.count, count);
  }
};

TEST_F(NamelistTest, FormsAndReportsAreListedSortedAndDistinct) {
  build(kShop, "SHOP");
  Outcome forms = run({"SHOP", "FORMS", "BOSS"});
  EXPECT_EQ(forms.code, kNamelistOk);
  expect_files(forms, kShopForms, "6\x1A");

  Outcome reports = run({"SHOP", "REPORTS", "BOSS"});
  EXPECT_EQ(reports.code, kNamelistOk);
  expect_files(reports, kShopReports, "2\x1A");
}

// Only the first 5 or 7 characters count, in any case; anything else gives two files holding only
// the byte 26. The database name is taken in capitals too.
TEST_F(NamelistTest, ListKindIsReadFromItsFirstCharacters) {
  build(kShop, "SHOP");
  struct Case { const char* kind; std::string list; std::string count; };
  const Case kCases[] = {
      {"forms", kShopForms, "6\x1A"},     {"FORMSX", kShopForms, "6\x1A"},
      {"Reports", kShopReports, "2\x1A"}, {"reportsAndMore", kShopReports, "2\x1A"},
      {"FORM", "\x1A", "\x1A"},           {"REPORT", "\x1A", "\x1A"},
      {"", "\x1A", "\x1A"},               {"LISTS", "\x1A", "\x1A"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    Outcome out = run({"shop", c.kind, "BOSS"});
    EXPECT_EQ(out.code, kNamelistOk);
    expect_files(out, c.list, c.count);
  }
}

// FORMS tables made by hand: the first 8 bytes of a row are the name whatever the columns are.
TEST_F(NamelistTest, OddFormsTables) {
  struct Case { const char* what; const char* table; std::string list; std::string count; };
  const Case kCases[] = {
      {"empty table", "  column FNAME text 8\n", "Forms:\r\n\x1A", "0\x1A"},
      {"a row shorter than a name is blank-padded",
       "  column FNAME text 2\n  row AB\n  row CD\n", "Forms:\r\nAB      \r\nCD      \r\n\x1A",
       "2\x1A"},
      // The row before the first counts as a blank name, so a blank first row is skipped; a
      // blank name after another name is a name like any other.
      {"blank names", "  column FNAME text 8\n  row \"\"\n  row X\n  row \"\"\n",
       "Forms:\r\n        \r\nX       \r\n\x1A", "2\x1A"},
  };
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string name = "DB" + std::to_string(n++);
    build("database " + name + "\nowner BOSS\ntable FORMS\n" + c.table + "end\n", name);
    Outcome out = run({name, "FORMS", "BOSS"});
    EXPECT_EQ(out.code, kNamelistOk);
    expect_files(out, c.list, c.count);
  }
}

// Many forms, each twice and far apart, fill the name array past its first allocation.
TEST_F(NamelistTest, ManyFormsWithRepeatsFarApart) {
  std::string description = "database MANY\nowner BOSS\n";
  std::string expected = "Forms:\r\n";
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 299; i >= 0; --i)
      description += "form F" + std::to_string(1000 + i) + "\n  data x\nend\n";
  for (int i = 0; i < 300; ++i) expected += "F" + std::to_string(1000 + i) + "   \r\n";
  build(description, "MANY");
  Outcome out = run({"MANY", "FORMS", "BOSS"});
  EXPECT_EQ(out.code, kNamelistOk);
  expect_files(out, expected + "\x1A", "300\x1A");
}

TEST_F(NamelistTest, PasswordIsTheOwnersNameInAnyCase) {
  build(kShop, "SHOP");
  build("database LOW\nowner boss\nform F\n  data x\nend\n", "LOW");
  struct Case { const char* db; const char* password; int code; };
  const Case kCases[] = {
      {"SHOP", "boss", kNamelistOk},        {"SHOP", "Boss", kNamelistOk},
      {"LOW", "BOSS", kNamelistOk},         {"SHOP", "BOS", kNamelistWrongPassword},
      {"SHOP", "BOSSY", kNamelistWrongPassword}, {"SHOP", "", kNamelistWrongPassword},
      {"SHOP", "NONE", kNamelistWrongPassword},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.db) + " " + c.password);
    std::filesystem::remove(dir_ + "/" + kNamelistListFile);
    std::filesystem::remove(dir_ + "/" + kNamelistCountFile);
    Outcome out = run({c.db, "FORMS", c.password});
    EXPECT_EQ(out.code, c.code);
    if (c.code != kNamelistOk) expect_files(out, {}, {});
  }
}

// A database without an owner is opened with the owner name NONE.
TEST_F(NamelistTest, DatabaseWithoutOwner) {
  build("database FREE\nreport R FREE\n", "FREE");
  Outcome out = run({"FREE", "REPORTS", "none"});
  EXPECT_EQ(out.code, kNamelistOk);
  expect_files(out, "Reports:\r\nR       \r\n\x1A", "1\x1A");
}

TEST_F(NamelistTest, FailuresBeforeTheFilesAreMade) {
  build(kShop, "SHOP");
  NamelistRun no_messages;
  no_messages.message_file = "absent.msg";
  Outcome out = run({"SHOP", "FORMS", "BOSS"}, &no_messages);
  EXPECT_EQ(out.code, kNamelistNoStart);
  expect_files(out, {}, {});

  out = run({"NOSUCHDB", "FORMS", "BOSS"});
  EXPECT_EQ(out.code, kNamelistNoStart);
  expect_files(out, {}, {});

  std::filesystem::remove(file("SHOP", 2));  // a database whose row file is missing
  out = run({"SHOP", "FORMS", "BOSS"});
  EXPECT_EQ(out.code, kNamelistNoStart);
  expect_files(out, {}, {});
}

TEST_F(NamelistTest, OutputFilesThatCannotBeMadeOrWritten) {
  build(kShop, "SHOP");
  std::filesystem::create_directory(dir_ + "/" + kNamelistListFile);
  Outcome out = run({"SHOP", "FORMS", "BOSS"});
  EXPECT_EQ(out.code, kNamelistNoOutputFile);
  EXPECT_EQ(out.count, std::nullopt);

  std::filesystem::remove(dir_ + "/" + kNamelistListFile);
  std::filesystem::create_directory(dir_ + "/" + kNamelistCountFile);
  out = run({"SHOP", "FORMS", "BOSS"});
  EXPECT_EQ(out.code, kNamelistNoOutputFile);
  EXPECT_EQ(out.list, "");
}

TEST_F(NamelistTest, TableThatCannotBeReadLeavesEndMarksOnly) {
  // No REPORTS table at all.
  build("database NOREP\nowner BOSS\nform F\n  data x\nend\n", "NOREP");
  Outcome out = run({"NOREP", "REPORTS", "BOSS"});
  EXPECT_EQ(out.code, kNamelistNoTable);
  expect_files(out, "\x1A", "\x1A");

  // A row chain that loops back: the scan stops with a failure, not with a short list.
  build("database LOOP\nowner BOSS\nreport A LOOP\nreport B LOOP\nreport C LOOP\n"
        "fault next REPORTS 3 row 1\n",
        "LOOP");
  out = run({"LOOP", "REPORTS", "BOSS"});
  EXPECT_EQ(out.code, kNamelistNoTable);
  expect_files(out, "\x1A", "\x1A");
}

TEST_F(NamelistTest, MemoryRunningOutWhileGatheringNames) {
  std::string description = "database MANY\nowner BOSS\n";
  for (int i = 0; i < 40; ++i) description += "report R" + std::to_string(i) + " MANY\n";
  build(description, "MANY");

  NamelistRun nl;
  nl.grow = failing_grow;
  grows_left = 0;  // the first name already finds no memory: both files are ended and closed
  Outcome out = run({"MANY", "REPORTS", "BOSS"}, &nl);
  EXPECT_EQ(out.code, kNamelistNoMemory);
  EXPECT_EQ(out.code & 0xFF, 91);
  expect_files(out, "Reports:\r\n\x1A", "\x1A");

  grows_left = 1;  // a later name: the files hold what was written before
  out = run({"MANY", "REPORTS", "BOSS"}, &nl);
  EXPECT_EQ(out.code, kNamelistNoMemory);
  expect_files(out, "Reports:\r\n", "");
}

// The run's state is its own: one NamelistRun serves run after run, whatever the last one did.
TEST_F(NamelistTest, RunsAgainInTheSameProcess) {
  build(kShop, "SHOP");
  NamelistRun nl;
  EXPECT_EQ(run({"SHOP", "FORMS", "BOSS"}, &nl).code, kNamelistOk);
  EXPECT_EQ(run({"SHOP", "FORMS", "WRONG"}, &nl).code, kNamelistWrongPassword);
  Outcome out = run({"SHOP", "REPORTS", "BOSS"}, &nl);
  EXPECT_EQ(out.code, kNamelistOk);
  expect_files(out, kShopReports, "2\x1A");
}

TEST(NameOrder, LettersFoldToLowerCaseAndNulEndsAName) {
  struct Case { const char* a; const char* b; int sign; };
  const Case kCases[] = {
      {"ABCDEFGH", "abcdefgh", 0},  {"ABC     ", "abd     ", -1},
      {"A_B     ", "ABC     ", -1},  // '_' lies between the upper- and lower-case letters
      {"A[      ", "AZ      ", -1},  {"AB\0XXXXX", "ab\0YYYYY", 0},
      {"AB      ", "AB\0     ", 1},  {"\xE9       ", "z       ", 1},  // bytes are unsigned
      {"ABCDEFGHX", "ABCDEFGHY", 0},  // only 8 characters count
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a, 8) + " / " + std::string(c.b, 8));
    int got = compare_names_ignoring_case(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign);
  }
}

// The program itself: the exit code reaches the caller, the files land in the current directory,
// a wrong command line gets the usage on standard error, and a failed write is reported there.
TEST_F(NamelistTest, ProgramRunAsAProcess) {
  build(kShop, "SHOP");
  auto exit_code = [&](const std::string& args, const std::string& limits = "") {
    std::string command = "cd '" + dir_ + "' && " + limits + "'" VESPRA_BUILD_DIR
                          "/namelist/namelist' " + args + " 2>stderr.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(exit_code("SHOP reports boss"), kNamelistOk);
  expect_files(Outcome{0, file_text(kNamelistListFile), file_text(kNamelistCountFile)},
               kShopReports, "2\x1A");
  EXPECT_EQ(file_text("stderr.txt"), "");

  const std::string too_long(kNamelistNameMax + 1, 'D');
  for (const std::string& args :
       {std::string(), std::string("SHOP FORMS"), too_long + " FORMS BOSS",
        "SHOP " + too_long + " BOSS", std::string("SHOP FORMS BOSSBOSSX")}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(exit_code(args), kNamelistUsage);
    std::optional<std::string> err = file_text("stderr.txt");
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(*err, "usage: namelist DATABASE FORMS|REPORTS PASSWORD\n"
                    "Try 'namelist --help' for more.\n");
  }
  // Files that cannot be written (no room for a single byte) are a failure, not a list cut short
  // and reported as written.
  EXPECT_EQ(exit_code("SHOP forms boss"), kNamelistOk);
  EXPECT_EQ(exit_code("SHOP forms boss", "trap '' XFSZ; ulimit -f 0; "), kNamelistNoOutputFile);
  EXPECT_EQ(file_text(kNamelistListFile), "");

  // Arguments of the longest length that fits are taken.
  EXPECT_EQ(exit_code(std::string(kNamelistNameMax, 'D') + " FORMS BOSSBOSS"), kNamelistNoStart);
}

}  // namespace
