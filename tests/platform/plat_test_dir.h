// tests/platform/plat_test_dir.h: the shared temporary-directory fixture, with paths relative to
// the test's directory, and a way to run a body in a forked child (for locks and share modes,
// which are per process). The directory and everything in it are removed when the test ends.
#ifndef VESPRA_PLAT_TEST_DIR_H
#define VESPRA_PLAT_TEST_DIR_H

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir_test.h"

class PlatDirTest : public TempDirTest {
 protected:
  std::string read_file(const std::string& rel) const { return TempDirTest::read_file(path(rel)); }
  void make_dir(const std::string& rel) const { std::filesystem::create_directories(path(rel)); }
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
