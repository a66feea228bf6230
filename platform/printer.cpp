// platform/printer.cpp: the system printer stream.
// VESPRA_PRINTER names where printed bytes go:
//   - "|prog arg ..."  a spooler command, split at blanks and run with execvp (never through a
//                      shell); printed bytes are its standard input, and what it writes to its
//                      standard output goes to standard error;
//   - anything else    a file or device, opened for appending (a missing file is created);
//   - unset or empty   "|lp" when lp is found on PATH, otherwise no printer.
// Guarantees:
//   1. Opening fails with a reason (nothing is printed here) when the file cannot be opened, the
//      command cannot be started or no printer is set up.
//   2. A spooler that stops reading early makes writes fail; it never kills the program with
//      SIGPIPE (SIGPIPE is ignored while a spooler is open and restored at close).
//   3. Closing waits for the spooler; it succeeds only when every write went through and the
//      spooler exits with status 0.
//   4. Opening never waits: a named pipe that nobody reads from is refused at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

int g_fd = -1;
bool g_write_failed = false;
pid_t g_child = -1;
struct sigaction g_old_pipe;

bool open_command(const std::string& command, std::string* why) {
  std::vector<std::string> args;
  std::stringstream words(command);
  std::string word;
  while (words >> word) args.push_back(word);
  if (args.empty()) {
    *why = "printer command is empty";
    return false;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int data[2], status[2];
  if (pipe2(data, O_CLOEXEC) != 0) {
    *why = std::string("cannot make a pipe to the printer command: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(status, O_CLOEXEC) != 0) {
    *why = std::string("cannot make a pipe to the printer command: ") + std::strerror(errno);
    close(data[0]);
    close(data[1]);
    return false;
  }
  pid_t pid = fork();
  if (pid < 0) {
    *why = std::string("cannot start the printer command: ") + std::strerror(errno);
    close(data[0]);
    close(data[1]);
    close(status[0]);
    close(status[1]);
    return false;
  }
  if (pid == 0) {
    dup2(data[0], STDIN_FILENO);
    // The spooler's own messages go to standard error: standard output carries the listing.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(argv[0], argv.data());
    int err = errno;
    ssize_t ignored = write(status[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(data[0]);
  close(status[1]);
  int err = 0;
  ssize_t n;
  do {
    n = read(status[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(status[0]);
  if (n == static_cast<ssize_t>(sizeof err)) {
    close(data[1]);
    waitpid(pid, nullptr, 0);
    *why = "cannot run printer command " + args[0] + ": " + std::strerror(err);
    return false;
  }
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &g_old_pipe);
  g_fd = data[1];
  g_write_failed = false;
  g_child = pid;
  return true;
}

}  // namespace

bool plat_printer_open(std::string* why) {
  std::string scratch;
  if (why == nullptr) why = &scratch;
  if (g_fd >= 0) return true;
  const char* setting = plat_setting("PRINTER");
  std::string target = setting != nullptr ? setting : "";
  if (target.empty()) {
    if (!plat_program_exists("lp")) {
      *why = "no printer: VESPRA_PRINTER is not set and lp is not installed";
      return false;
    }
    target = "|lp";
  }
  if (target[0] == '|') return open_command(target.substr(1), why);
  // A named pipe is opened without waiting: with nobody reading it the open fails at once
  // instead of hanging the program. Other devices keep their own open checks.
  struct stat st;
  bool fifo = stat(target.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  int fd = open(target.c_str(),
                O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | (fifo ? O_NONBLOCK : 0),
                0666);
  if (fd < 0) {
    *why = "cannot open printer " + target + ": " +
           (fifo && errno == ENXIO ? std::string("nothing reads from it") : std::strerror(errno));
    return false;
  }
  if (fifo) {
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  g_fd = fd;
  g_write_failed = false;
  return true;
}

bool plat_printer_write(const void* bytes, size_t count) {
  if (g_fd < 0) return false;
  const char* p = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t n = write(g_fd, p, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      g_write_failed = true;
      return false;
    }
    p += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool plat_printer_close() {
  if (g_fd < 0) return false;
  bool ok = close(g_fd) == 0 && !g_write_failed;
  g_fd = -1;
  g_write_failed = false;
  if (g_child > 0) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(g_child, &status, 0);
    } while (r < 0 && errno == EINTR);
    ok = ok && r == g_child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    g_child = -1;
    sigaction(SIGPIPE, &g_old_pipe, nullptr);
  }
  return ok;
}
