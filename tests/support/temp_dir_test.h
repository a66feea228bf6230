// tests/support/temp_dir_test.h: a fresh temporary directory per test, with file helpers, and
// the same directory made the current one (CurrentTempDirTest).
// The directory and everything in it are removed when the test ends. set_time() gives a file
// a chosen local time of last change, so listings that show file dates can be compared exactly.
#ifndef VESPRA_TESTS_SUPPORT_TEMP_DIR_TEST_H
#define VESPRA_TESTS_SUPPORT_TEMP_DIR_TEST_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vespra_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes a file (its directories are made) and returns its path.
  std::string write_file(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  static std::string read_file(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Sets the time of last change of a file or directory to a local date and time.
  static void set_time(const std::string& p, int year, int month, int day, int hour, int minute,
                       int second = 0) {
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << p;
  }

  std::string dir_;
};

// A temporary directory that is the current directory while the test runs (for programs that
// read and write in the current directory); the old one is restored after it.
class CurrentTempDirTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    TempDirTest::TearDown();
  }

  std::filesystem::path old_dir_;
};

#endif  // VESPRA_TESTS_SUPPORT_TEMP_DIR_TEST_H
