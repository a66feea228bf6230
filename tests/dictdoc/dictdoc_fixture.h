// tests/dictdoc/dictdoc_fixture.h: the documenter's test frame.
// Every test gets a temporary directory with a message file whose message k reads "[k]" (so a
// report shows which slot each label came from), builds its databases there with vqbuild, gives
// the database files a fixed time of last change and runs the documenter in this process with a
// fixed run date, or as a separate program for its exit codes. Golden reports lie in
// tests/dictdoc/golden/; with VESPRA_UPDATE_GOLDEN=1 in the environment the tests write them
// instead of comparing (to be read and checked by hand before committing).
#ifndef VESPRA_TESTS_DICTDOC_DICTDOC_FIXTURE_H
#define VESPRA_TESTS_DICTDOC_DICTDOC_FIXTURE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "dictdoc/dictdoc.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

class DictdocTest : public DbDirTest {
 protected:
  void SetUp() override {
    DbDirTest::SetUp();
    message_file_ = dir_ + "/dict.msg";
    write_messages(message_file_, kDictMessageSlots);
  }

  // A message file of `count` lines; line k holds "[k]".
  static void write_messages(const std::string& path, int count) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int k = 0; k < count; ++k) out << "T" << (k < 10 ? "0" : "") << k << " [" << k << "]\r\n";
    out << "q\r\n";
  }

  // Builds database `name` from the description and stamps its files 02/07/94 13:05.
  std::string build(const std::string& description, const std::string& name = "T") {
    std::string error;
    EXPECT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
    for (int digit = 1; digit <= 3; ++digit) set_file_time(file(name, digit), 1994, 2, 7, 13, 5);
    return base(name);
  }

  static void set_file_time(const std::string& path, int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::mktime(&tm);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }

  // Runs the documenter in this process on database `db` with the run date 03/09/94, writing to
  // the report `report` (in the test directory), and closes the database files afterwards so
  // the next run can open them again.
  int run(const std::string& db, int selector, const std::string& password = "BOSS",
          const std::vector<std::string>& extra = {}, const std::string& report = "REPORT.DOC") {
    std::vector<std::string> words = {"dictdoc", db, dir_ + "/" + report, std::to_string(selector), password};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    DictdocArgs args;
    int code = parse_arguments(static_cast<int>(argv.size()), argv.data(), &args);
    if (code != kExitOk) return code;
    PlatTime now{};
    now.year = 1994;
    now.month = 3;
    now.day = 9;
    DictdocRun run;
    run.clock.fixed = now;
    run.message_file = message_file_;
    code = run_dictdoc(args, &run);
    if (run.db != nullptr) close_files(run.db);
    free_dictdoc_run(&run);
    return code;
  }

  // Runs the dictdoc program in the test directory; returns its exit code.
  int run_program(const std::vector<std::string>& args, std::string* errors = nullptr) {
    std::string command = "cd '" + dir_ + "' && '" VESPRA_BUILD_DIR "/dictdoc/dictdoc'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>'" + dir_ + "/stderr.txt'";
    int status = std::system(command.c_str());
    if (errors != nullptr) *errors = read_text(dir_ + "/stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string read_text(const std::string& path) {
    std::vector<uint8_t> bytes = read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
  }
  std::string report(const std::string& name = "REPORT.DOC") const { return read_text(dir_ + "/" + name); }

  // Compares text with the golden file `name` (or writes it, see the header comment).
  static void expect_golden(const std::string& text, const std::string& name) {
    const std::string path = std::string(VESPRA_SOURCE_DIR) + "/tests/dictdoc/golden/" + name;
    const char* update = std::getenv("VESPRA_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
      return;
    }
    std::string golden = read_text(path);
    ASSERT_FALSE(golden.empty()) << "no golden file " << path;
    EXPECT_EQ(text, golden) << "report differs from " << path;
  }

  // Changes a column's entry in the column directory of File 1 of database `name`, found by its
  // 8-character blank-padded name (which must occur once in File 1): its type code and its index
  // root, for values the builder does not write.
  void patch_column(const std::string& name, const std::string& column, int16_t type, int32_t root) {
    std::vector<uint8_t> f1 = read_bytes(file(name, 1));
    std::string padded = column + std::string(8 - column.size(), ' ');
    std::string bytes(f1.begin(), f1.end());
    size_t at = bytes.find(padded);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(padded, at + 1), std::string::npos) << column << " occurs twice";
    f1[at + 10] = static_cast<uint8_t>(type & 0xFF);
    f1[at + 11] = static_cast<uint8_t>((type >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i) f1[at + 14 + i] = static_cast<uint8_t>((root >> (8 * i)) & 0xFF);
    write_bytes(file(name, 1), f1);
    set_file_time(file(name, 1), 1994, 2, 7, 13, 5);
  }

  std::string message_file_;
};

#endif  // VESPRA_TESTS_DICTDOC_DICTDOC_FIXTURE_H
