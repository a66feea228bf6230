// tests/reliability/read_only_test.cpp: the documenter and the name-list builder only read the
// database. Every run, finished or ended by a failure part way through, leaves the database's
// three files with the same bytes and the same time of last change as before; the damaged
// databases of corrupt_databases_test are checked the same way. A user who may read the files but
// not write them gets the same documentation from dictdoc, vqdict json and vqdump as their owner.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/data_dir_setting.h"
#include "tests/reliability/reliability_fixture.h"
#include "tests/support/reader_process.h"

namespace {

class ReadOnly : public ReliabilityTest {
 protected:
  void SetUp() override {
    ReliabilityTest::SetUp();
    std::string error;
    ASSERT_TRUE(vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd", base("SHOP"), &error))
        << error;
    // An older time of last change, so that a rewrite within the same clock tick still shows.
    for (int digit = 1; digit <= 3; ++digit) {
      struct timespec times[2] = {{760622400, 0}, {760622400, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, file("SHOP", digit).c_str(), times, 0), 0);
    }
    before_ = snapshot("SHOP");
  }

  void expect_unchanged(const std::string& what) {
    SCOPED_TRACE(what);
    const DbState now = snapshot("SHOP");
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(now[i].exists) << "file " << i + 1;
      EXPECT_TRUE(now[i].bytes == before_[i].bytes) << "file " << i + 1 << " has other bytes";
      EXPECT_EQ(now[i].changed_ns, before_[i].changed_ns) << "file " << i + 1 << " was written";
    }
  }

  DbState before_;
};

TEST_F(ReadOnly, DocumenterRunsOfEveryOutcome) {
  const std::string db = base("SHOP");
  std::filesystem::create_directory(dir_ + "/A_DIRECTORY");
  struct Run {
    std::string selector, password, report;
    int code;
  };
  const Run kRuns[] = {
      {"0", "BOSS", "REPORT.DOC", kExitOk},        {"1", "BOSS", "REPORT.DOC", kExitOk},
      {"2", "BOSS", "REPORT.DOC", kExitOk},        {"3", "BOSS", "REPORT.DOC", kExitOk},
      {"4", "BOSS", "REPORT.DOC", kExitOk},        {"5", "BOSS", "REPORT.DOC", kExitOk},
      {"6", "BOSS", "REPORT.DOC", kExitOk},        {"7", "BOSS", "REPORT.DOC", kExitOk},
      {"0", "WRONG", "REPORT.DOC", kExitPassword}, {"0", "BOSS", "NODIR/REPORT.DOC", kExitReportFile},
      {"0", "BOSS", "A_DIRECTORY", kExitReportFile},
  };
  for (const Run& r : kRuns) {
    EXPECT_EQ(run_dictdoc(db, r.selector, r.password, r.report), r.code) << r.selector << " " << r.report;
    expect_unchanged("dictdoc " + r.selector + " " + r.password + " " + r.report);
  }
  // Failing after the report file is open: no message file.
  std::filesystem::remove(dir_ + "/dict.msg");
  EXPECT_EQ(run_dictdoc(db, "0", "BOSS"), kExitMessages);
  expect_unchanged("dictdoc without dict.msg");
  // The program itself, which leaves its files to the system when it ends.
  {
    DataDirSetting only_current_directory;
    EXPECT_EQ(run_program("dictdoc", {"SHOP", "OUT.DOC", "0", "BOSS", "SHOWPW"}).exit_code, kExitMessages);
  }
  std::filesystem::copy_file(std::string(VESPRA_SOURCE_DIR) + "/common/messages/dict.msg", dir_ + "/dict.msg");
  EXPECT_EQ(run_program("dictdoc", {"SHOP", "OUT.DOC", "0", "BOSS", "SHOWPW"}).exit_code, kExitOk);
  expect_unchanged("the dictdoc program");
}

// The programs as a process that cannot write the database (another user, or read-only files):
// each documents it as it does for the files' owner, and nothing is written.
TEST_F(ReadOnly, ProgramsDocumentADatabaseTheirUserCannotWrite) {
  ASSERT_TRUE(reader_process::reachable_dir(dir_));
  std::vector<std::string> files;
  for (int digit = 1; digit <= 3; ++digit) files.push_back(file("SHOP", digit));
  ASSERT_EQ(chmod((dir_ + "/dict.msg").c_str(), 0644), 0);
  struct Program {
    std::string exe;
    std::vector<std::string> args;
    std::string report;  // the file it writes, else its standard output counts
  };
  const std::string build = VESPRA_BUILD_DIR;
  const Program kPrograms[] = {
      {build + "/dictdoc/dictdoc", {"SHOP", "out/SHOP.DOC", "0", "BOSS"}, "out/SHOP.DOC"},
      {build + "/tools/vqdict/vqdict", {"json", "SHOP", "BOSS"}, ""},
      {build + "/tools/vqdump/vqdump", {"SHOP", "--user", "BOSS"}, ""},
  };
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.exe);
    auto run = [&](bool as_reader) {
      if (!p.report.empty()) std::filesystem::remove(dir_ + "/" + p.report);
      if (as_reader) {
        EXPECT_TRUE(reader_process::make_files_read_only(files));
      } else {
        reader_process::make_files_writable(files);
      }
      reader_process::ReaderResult r =
          reader_process::run_program(p.exe, p.args, dir_, as_reader, files[0]);
      if (!p.report.empty()) r.out = text_of(dir_ + "/" + p.report);
      if (r.exit_code != 0) r.out += "\n(exit " + std::to_string(r.exit_code) + ") " + text_of(dir_ + "/out/stderr.txt");
      return r;
    };
    const reader_process::ReaderResult owner = run(false);
    const reader_process::ReaderResult reader = run(true);
    // A run date in the report may change between the runs, once.
    const reader_process::ReaderResult owner_again = run(false);
    if (!reader.skip.empty()) GTEST_SKIP() << reader.skip;
    EXPECT_EQ(owner.exit_code, 0) << owner.out;
    EXPECT_EQ(reader.exit_code, 0) << reader.out;
    EXPECT_GT(reader.out.size(), 1000u);
    EXPECT_TRUE(reader.out == owner.out || reader.out == owner_again.out) << reader.out;
    expect_unchanged(p.exe);
  }
  reader_process::make_files_writable(files);
}

int grows_left = 0;
void* failing_grow(void* block, size_t bytes) {
  if (grows_left-- <= 0) return nullptr;
  return std::realloc(block, bytes);
}

TEST_F(ReadOnly, NameListRunsOfEveryOutcome) {
  const std::string db = base("SHOP");
  struct Run {
    std::string kind, password;
    int code;
  };
  const Run kRuns[] = {{"FORMS", "BOSS", kNamelistOk},
                       {"REPORTS", "boss", kNamelistOk},
                       {"VIEWS", "BOSS", kNamelistOk},
                       {"FORMS", "WRONG", kNamelistWrongPassword}};
  for (const Run& r : kRuns) {
    EXPECT_EQ(run_namelist(db, r.kind, r.password), r.code) << r.kind;
    expect_unchanged("namelist " + r.kind + " " + r.password);
  }
  // Out of memory while gathering names, with the table open.
  {
    std::string words[] = {"namelist", db, "FORMS", "BOSS"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    NamelistRun run;
    grows_left = 0;
    run.grow = failing_grow;
    EXPECT_EQ(::run_namelist(4, argv, &run), kNamelistNoMemory);
    std::filesystem::current_path(was);
    if (run.db != nullptr) {
      EXPECT_EQ(Vqclosedb(run.db), 1) << "a cursor left open";
    }
    expect_unchanged("namelist out of memory");
  }
  // The list file cannot be created: it is a directory.
  std::filesystem::remove(dir_ + "/" + kNamelistListFile);
  std::filesystem::create_directory(dir_ + "/" + kNamelistListFile);
  EXPECT_EQ(run_namelist(db, "FORMS", "BOSS"), kNamelistNoOutputFile);
  expect_unchanged("namelist without a list file");
  std::filesystem::remove(dir_ + "/" + kNamelistListFile);
  EXPECT_EQ(run_program("namelist", {"SHOP", "REPORTS", "BOSS"}).exit_code, kNamelistOk);
  expect_unchanged("the namelist program");
}

}  // namespace
