// tests/reliability/reliability_fixture.h: the frame of the reliability suites, which run the
// programs on damaged databases and odd command lines.
// Every test gets a temporary directory (the current directory of the name-list builder's runs)
// holding the programs' message files, and an alarm: a test still running after kHangSeconds (or
// the seconds VESPRA_TEST_HANG_SECONDS gives, for slow runs under valgrind) ends the test
// program, so a hang fails fast instead of at the CTest timeout.
// The documenter and the name-list builder run in this process (a sanitizer build then checks
// every byte they touch); run_program() runs an installed-style executable with an exact argument
// vector (no shell), optionally as an unprivileged user, for what only a real process shows.
#ifndef VESPRA_TESTS_RELIABILITY_RELIABILITY_FIXTURE_H
#define VESPRA_TESTS_RELIABILITY_RELIABILITY_FIXTURE_H

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dictdoc/dictdoc.h"
#include "namelist/namelist.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

class ReliabilityTest : public DbDirTest {
 protected:
  static constexpr unsigned kHangSeconds = 60;

  void SetUp() override {
    DbDirTest::SetUp();
    const char* hang = std::getenv("VESPRA_TEST_HANG_SECONDS");
    alarm(hang != nullptr && std::atoi(hang) > 0 ? static_cast<unsigned>(std::atoi(hang)) : kHangSeconds);
    for (const char* name : {"ky_flbld.msg", "dict.msg", "ky_dir.msg", "ky_call.msg"})
      std::filesystem::copy_file(std::string(VESPRA_SOURCE_DIR) + "/common/messages/" + name,
                                 dir_ + "/" + name);
  }
  void TearDown() override {
    alarm(0);
    DbDirTest::TearDown();
  }

  // Builds database `name` in the test directory; returns its base path.
  std::string build(const std::string& description, const std::string& name = "DB") {
    std::string error;
    EXPECT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
    return base(name);
  }

  // The three files of a database as they are: bytes, and the time of last change to the
  // nanosecond (a file written with its own bytes still gets a new time).
  struct FileState {
    bool exists = false;
    std::vector<uint8_t> bytes;
    int64_t changed_ns = 0;
    bool operator==(const FileState&) const = default;
  };
  using DbState = std::array<FileState, 3>;

  DbState snapshot(const std::string& name) const {
    DbState state;
    for (int digit = 1; digit <= 3; ++digit) {
      FileState& f = state[digit - 1];
      struct stat st;
      const std::string path = file(name, digit);
      f.exists = stat(path.c_str(), &st) == 0;
      if (!f.exists) continue;
      f.bytes = read_bytes(path);
      f.changed_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return state;
  }

  // The documenter in this process: dictdoc DB REPORT SELECTOR PASSWORD, with the shipped
  // dict.msg and a fixed run date. The database is closed afterwards, which the library refuses
  // while a cursor of the run is still open.
  int run_dictdoc(const std::string& db, const std::string& selector, const std::string& password,
                  const std::string& report = "REPORT.DOC") {
    const std::string report_path = dir_ + "/" + report;
    const char* argv[] = {"dictdoc", db.c_str(), report_path.c_str(), selector.c_str(), password.c_str()};
    DictdocArgs args;
    int code = parse_arguments(5, argv, &args);
    if (code != kExitOk) return code;
    PlatTime now{};
    now.year = 1994;
    now.month = 3;
    now.day = 9;
    DictdocRun run;
    run.clock.fixed = now;
    run.message_file = dir_ + "/dict.msg";
    code = ::run_dictdoc(args, &run);
    if (run.db != nullptr) {
      EXPECT_EQ(Vqclosedb(run.db), 1) << "a cursor left open";
    }
    free_dictdoc_run(&run);
    return code;
  }

  // The name-list builder in this process, in the test directory: namelist DB KIND PASSWORD; the
  // database is closed afterwards as by run_dictdoc().
  int run_namelist(const std::string& db, const std::string& kind, const std::string& password) {
    std::string words[] = {"namelist", db, kind, password};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    NamelistRun run;
    const int code = ::run_namelist(4, argv, &run);
    std::filesystem::current_path(was);
    if (run.db != nullptr) {
      EXPECT_EQ(Vqclosedb(run.db), 1) << "a cursor left open";
    }
    return code;
  }

  struct ProgramResult {
    int exit_code = -1;   // -1: ended by a signal (then `signal` says which)
    int signal = 0;
    std::string out, err;
  };

  // Runs build/<program>/<program> in the test directory with exactly these arguments (after
  // the program's name), standard input from /dev/null. as_nobody: when this test runs as root,
  // the program runs as user and group 65534, so that file permissions apply to it. The program
  // is opened before the rights are dropped and started through that descriptor (fexecve), so a
  // build tree that user cannot reach (a checkout under a 0700 home directory) still serves; the
  // test directory lies under the system's temporary directory, which every user reaches.
  ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                            bool as_nobody = false) const {
    const std::string exe = std::string(VESPRA_BUILD_DIR) + "/" + program + "/" + program;
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string out_path = dir_ + "/.stdout", err_path = dir_ + "/.stderr";
    const pid_t pid = fork();
    if (pid == 0) {
      const int image = open(exe.c_str(), O_RDONLY | O_CLOEXEC);
      int in = open("/dev/null", O_RDONLY);
      int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (image < 0 || in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
          dup2(err, 2) < 0 || chdir(dir_.c_str()) != 0)
        _exit(127);
      if (as_nobody && geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        _exit(127);
      fexecve(image, argv.data(), ::environ);
      _exit(127);
    }
    ProgramResult result;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return result;
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = text_of(out_path);
    result.err = text_of(err_path);
    return result;
  }

  static std::string text_of(const std::string& path) {
    std::vector<uint8_t> bytes = read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
  }
};

#endif  // VESPRA_TESTS_RELIABILITY_RELIABILITY_FIXTURE_H
