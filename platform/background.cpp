// platform/background.cpp: helper programs run in the background, their output into files, for a
// program that runs independent helpers side by side and collects them later.
// Guarantees:
//   1. The program is started with execvp (never through a shell) with only its three standard
//      streams; a start failure is known before plat_start_program() returns.
//   2. plat_wait_program() waits for that child alone and reports an exit by a signal as -1.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/plat_internal.h"
#include "platform/platform.h"

int plat_start_program(const char* const* argv, const char* dir, const char* out_name, const char* err_name) {
  if (argv == nullptr || argv[0] == nullptr || out_name == nullptr || err_name == nullptr)
    return plat_fail(kDosErrInvalidParameter);
  std::string host_dir, out_path, err_path;
  if (dir != nullptr && dir[0] != '\0' && !plat_host_path(dir, false, &host_dir)) return -1;
  if (!plat_host_path(out_name, true, &out_path) || !plat_host_path(err_name, true, &err_path)) return -1;
  const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = out < 0 ? -1 : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || err < 0) {
    const int e = errno;
    if (out >= 0) close(out);
    return plat_fail_host(e, kDosErrAccessDenied);
  }
  int status_pipe[2];
  if (pipe2(status_pipe, O_CLOEXEC) != 0) {
    close(out);
    close(err);
    return plat_fail(kDosErrGeneralFailure);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (!host_dir.empty() && chdir(host_dir.c_str()) != 0) {
      const int e = errno;
      ssize_t ignored = write(status_pipe[1], &e, sizeof e);
      (void)ignored;
      _exit(127);
    }
    execvp(argv[0], const_cast<char* const*>(argv));
    const int e = errno;
    ssize_t ignored = write(status_pipe[1], &e, sizeof e);
    (void)ignored;
    _exit(127);
  }
  close(out);
  close(err);
  close(status_pipe[1]);
  if (pid < 0) {
    close(status_pipe[0]);
    return plat_fail(kDosErrGeneralFailure);
  }
  int start_error = 0;
  ssize_t n;
  do {
    n = read(status_pipe[0], &start_error, sizeof start_error);
  } while (n < 0 && errno == EINTR);
  close(status_pipe[0]);
  if (n == static_cast<ssize_t>(sizeof start_error)) {
    waitpid(pid, nullptr, 0);
    return plat_fail(start_error == ENOENT || start_error == ENOTDIR ? kDosErrFileNotFound : kDosErrAccessDenied);
  }
  return static_cast<int>(pid);
}

int plat_wait_program(int handle) {
  if (handle <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(static_cast<pid_t>(handle), &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r != static_cast<pid_t>(handle) || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
