// tests/platform/plat_test_dir.h: a fresh temporary directory per test, and small file helpers.
// The directory and everything in it are removed when the fixture ends.
#ifndef VESPRA_PLAT_TEST_DIR_H
#define VESPRA_PLAT_TEST_DIR_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class PlatDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vespra_plat_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const std::string& rel) const { return dir_ + "/" + rel; }
  void write_file(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
    std::ofstream(path(rel), std::ios::binary) << bytes;
  }
  std::string read_file(const std::string& rel) const {
    std::ifstream in(path(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void make_dir(const std::string& rel) const { std::filesystem::create_directories(path(rel)); }

  std::string dir_;
};

// Runs body in a forked child and returns its exit code (the child's answer); -1 if it died.
template <typename Body>
int run_in_child(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

#endif  // VESPRA_PLAT_TEST_DIR_H
