// platform/program.cpp: the running program's own place, and the width of the terminal on
// standard error.
// plat_program_directory() reads the executable's path from /proc/self/exe, so an installed
// program finds the data files installed beside it wherever the tool set was installed.
// plat_program_runs_from() compares that place with a directory, both with their links resolved,
// so that a program can tell that it runs from the build tree it was compiled in.
// plat_error_columns() tells how wide the terminal on standard error is, so a progress line drawn
// there never wraps.
#include <limits.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"

bool plat_program_directory(std::string* dir) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return false;
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  *dir = slash == 0 ? std::string("/") : path.substr(0, slash);
  return true;
}

bool plat_program_runs_from(const char* host_dir) {
  std::string program;
  if (host_dir == nullptr || host_dir[0] == '\0' || !plat_program_directory(&program)) return false;
  char* resolved = realpath(host_dir, nullptr);
  if (resolved == nullptr) return false;
  std::string root = resolved;
  free(resolved);
  if (root.size() > 1 && root.back() == '/') root.pop_back();
  if (program == root) return true;
  return program.size() > root.size() && program.compare(0, root.size(), root) == 0 &&
         (root == "/" || program[root.size()] == '/');
}

int plat_error_columns() {
  if (!plat_error_is_terminal()) return 0;
  struct winsize size = {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}
