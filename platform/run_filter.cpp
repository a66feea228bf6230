// platform/run_filter.cpp: helper programs run as filters; making directories, renaming files,
// and whether standard error is a terminal.
// plat_run_filter() starts a program with execvp (never through a shell), feeds it the input on
// its standard input and collects its standard output and standard error, all three pipes served
// together with poll() so that a program that writes before it has read everything never blocks.
// Guarantees:
//   1. The program's exit status is returned only when it exited on its own; a start failure or a
//      signal gives -1 with a reason.
//   2. A program that stops reading early does not end the caller with SIGPIPE (it is ignored
//      while the program runs and restored afterwards).
//   3. No descriptor of the caller leaks into the program beyond its three standard streams.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/plat_internal.h"
#include "platform/platform.h"

namespace {

void close_fd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// Serves the three pipes until the program has closed its outputs.
void pump(int* in_fd, int* out_fd, int* err_fd, const std::string& input, std::string* output,
          std::string* errors) {
  size_t sent = 0;
  if (input.empty()) close_fd(in_fd);
  char buf[65536];
  while (*out_fd >= 0 || *err_fd >= 0) {
    struct pollfd fds[3];
    int n = 0;
    int in_at = -1, out_at = -1, err_at = -1;
    if (*in_fd >= 0) { fds[n] = {*in_fd, POLLOUT, 0}; in_at = n++; }
    if (*out_fd >= 0) { fds[n] = {*out_fd, POLLIN, 0}; out_at = n++; }
    if (*err_fd >= 0) { fds[n] = {*err_fd, POLLIN, 0}; err_at = n++; }
    if (poll(fds, static_cast<nfds_t>(n), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (in_at >= 0 && fds[in_at].revents != 0) {
      ssize_t w = write(*in_fd, input.data() + sent, input.size() - sent);
      if (w > 0) sent += static_cast<size_t>(w);
      if (w < 0 && errno != EINTR && errno != EAGAIN) close_fd(in_fd);  // it stopped reading
      if (sent == input.size()) close_fd(in_fd);
    }
    struct Source { int at; int* fd; std::string* into; };
    for (const Source& s : {Source{out_at, out_fd, output}, Source{err_at, err_fd, errors}}) {
      if (s.at < 0 || fds[s.at].revents == 0) continue;
      ssize_t r = read(*s.fd, buf, sizeof buf);
      if (r > 0 && s.into != nullptr) s.into->append(buf, static_cast<size_t>(r));
      if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) close_fd(s.fd);
    }
  }
  close_fd(in_fd);
}

}  // namespace

bool plat_program_exists(const char* program) {
  if (program == nullptr || *program == '\0') return false;
  std::string prog = program;
  if (prog.find('/') != std::string::npos) return access(prog.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string full = (dir.empty() ? "." : dir) + "/" + prog;
    struct stat st;
    if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

int plat_run_filter(const char* const* argv, const std::string& input, std::string* output,
                    std::string* errors) {
  std::string scratch;
  if (errors == nullptr) errors = &scratch;
  if (argv == nullptr || argv[0] == nullptr) {
    *errors += "no program to run";
    return -1;
  }
  int in[2], out[2], err[2], status[2];
  int* pipes[] = {in, out, err, status};
  for (int i = 0; i < 4; ++i) {
    if (pipe2(pipes[i], O_CLOEXEC) != 0) {
      *errors += std::string("cannot make a pipe: ") + std::strerror(errno);
      for (int j = 0; j < i; ++j) {
        close(pipes[j][0]);
        close(pipes[j][1]);
      }
      return -1;
    }
  }
  struct sigaction ignore = {}, old_pipe = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old_pipe);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execvp(argv[0], const_cast<char* const*>(argv));
    int e = errno;
    ssize_t ignored = write(status[1], &e, sizeof e);
    (void)ignored;
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  close(status[1]);
  if (pid < 0) {
    *errors += std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
    close(in[1]);
    close(out[0]);
    close(err[0]);
    close(status[0]);
    sigaction(SIGPIPE, &old_pipe, nullptr);
    return -1;
  }
  int start_error = 0;
  ssize_t n;
  do {
    n = read(status[0], &start_error, sizeof start_error);
  } while (n < 0 && errno == EINTR);
  close(status[0]);
  int in_fd = in[1], out_fd = out[0], err_fd = err[0];
  if (n == static_cast<ssize_t>(sizeof start_error)) {
    close_fd(&in_fd);
    close_fd(&out_fd);
    close_fd(&err_fd);
    waitpid(pid, nullptr, 0);
    sigaction(SIGPIPE, &old_pipe, nullptr);
    *errors += std::string("cannot run ") + argv[0] + ": " + std::strerror(start_error);
    return -1;
  }
  fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
  pump(&in_fd, &out_fd, &err_fd, input, output, errors);
  int wstatus = 0;
  pid_t r;
  do {
    r = waitpid(pid, &wstatus, 0);
  } while (r < 0 && errno == EINTR);
  sigaction(SIGPIPE, &old_pipe, nullptr);
  if (r != pid || !WIFEXITED(wstatus)) {
    *errors += std::string(argv[0]) + " was stopped by a signal";
    return -1;
  }
  return WEXITSTATUS(wstatus);
}

int plat_make_directory(const char* dos_name) {
  std::string host;
  if (!plat_host_path(dos_name, true, &host)) return -1;
  if (mkdir(host.c_str(), 0777) == 0) return 0;
  struct stat st;
  if (errno == EEXIST && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  return plat_fail_host(errno, kDosErrAccessDenied);
}

int plat_rename(const char* from_dos_name, const char* to_dos_name) {
  std::string from, to;
  if (!plat_host_path(from_dos_name, false, &from) || !plat_host_path(to_dos_name, true, &to)) return -1;
  if (rename(from.c_str(), to.c_str()) == 0) return 0;
  return plat_fail_host(errno, kDosErrAccessDenied);
}

bool plat_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }
