// tests/support/reader_process.h: running part of a test as a process that may read a
// database's files but truly cannot write them.
// Root can open any file for writing, so a check of read-only files that root runs proves
// nothing. run_as_reader() forks: when this test runs as root, the child becomes user and group
// 65534 before it does anything; a test that does not run as root leaves the files at mode 0444
// (make_files_read_only()), which its own user cannot open for writing either. Before the body
// runs, the child makes sure it cannot open the probe file for writing; where that cannot be had
// (no user to drop to, a directory that user cannot reach), the result says why, and the test
// skips with that reason.
// The files must lie in a directory the reader can enter: reachable_dir() makes the test's own
// directory (under /tmp, wherever the checkout lies) readable by everyone, with a subdirectory
// "out" that everyone may write. Programs are started through a descriptor opened before the
// child drops its rights (fexecve), so a build tree under a 0700 directory still serves.
// The child ends with _exit(), so nothing of the test framework runs twice.
#ifndef VESPRA_TESTS_SUPPORT_READER_PROCESS_H
#define VESPRA_TESTS_SUPPORT_READER_PROCESS_H

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace reader_process {

constexpr uid_t kReaderId = 65534;

struct ReaderResult {
  std::string skip;      // not empty: no reader could be had, and why
  int exit_code = -1;    // the body's or program's exit code; -1 when ended by a signal
  std::string out;       // what the body returned, or the program's standard output
};

// Makes dir (and an "out" subdirectory) reachable by the reader. False when that fails.
inline bool reachable_dir(const std::string& dir) {
  const std::string out = dir + "/out";
  if (mkdir(out.c_str(), 0777) != 0 && errno != EEXIST) return false;
  return chmod(dir.c_str(), 0755) == 0 && chmod(out.c_str(), 0777) == 0;
}

// Gives the files the mode a reader sees: 0644 under root (the reader is another user, so it may
// only read them), 0444 otherwise (the owner itself may then only read them).
inline bool make_files_read_only(const std::vector<std::string>& files) {
  const mode_t mode = geteuid() == 0 ? 0644 : 0444;
  for (const std::string& f : files)
    if (chmod(f.c_str(), mode) != 0) return false;
  return true;
}
// Back to files their owner may write (before the test's directory is removed, or for a run as
// the writer).
inline void make_files_writable(const std::vector<std::string>& files) {
  for (const std::string& f : files) chmod(f.c_str(), 0644);
}

namespace detail {

inline ReaderResult skipped(const std::string& why) {
  ReaderResult r;
  r.skip = why;
  return r;
}

// In the child: drops to the reader and checks that the probe file cannot be written. An empty
// text when all is well, else the reason to skip.
inline std::string become_reader(const std::string& probe) {
  if (geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kReaderId) != 0 || setuid(kReaderId) != 0)
      return "cannot become user 65534: " + std::string(std::strerror(errno));
  }
  if (access(probe.c_str(), R_OK) != 0)
    return "the reader cannot reach " + probe + ": " + std::string(std::strerror(errno));
  int fd = open(probe.c_str(), O_WRONLY);
  if (fd >= 0) {
    close(fd);
    return "this process may write " + probe + " whatever its mode (a privilege?)";
  }
  return std::string();
}

inline void write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Reads the child's pipe to its end, then waits for it.
inline ReaderResult collect(pid_t pid, int fd) {
  ReaderResult r;
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A child that could not become a reader says so behind a marker.
  const std::string marker = "\x01skip:";
  if (text.compare(0, marker.size(), marker) == 0) {
    r.skip = text.substr(marker.size());
  } else {
    r.out = text;
  }
  return r;
}

// Forks; the child runs child(fd), which writes to the pipe fd and ends the child itself with
// _exit(); this process reads the pipe to its end and waits.
inline ReaderResult in_child(const std::function<void(int)>& child) {
  int fds[2];
  if (pipe(fds) != 0) return skipped("no pipe");
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    child(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return skipped("no fork");
  }
  return collect(pid, fds[0]);
}

}  // namespace detail

// Runs body in a child process as the reader; its text comes back in out, exit code 0.
inline ReaderResult run_as_reader(const std::string& probe, const std::function<std::string()>& body) {
  return detail::in_child([&](int out) {
    std::string why = detail::become_reader(probe);
    detail::write_all(out, why.empty() ? body() : "\x01skip:" + why);
  });
}

// Runs the program exe with these arguments (after its name) in directory cwd, standard input
// from /dev/null and standard error into cwd's "out/stderr.txt"; as the reader when as_reader,
// otherwise as this process. out holds its standard output.
inline ReaderResult run_program(const std::string& exe, const std::vector<std::string>& args,
                                const std::string& cwd, bool as_reader, const std::string& probe) {
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string err_path = cwd + "/out/stderr.txt";
  return detail::in_child([&](int out) {
    int program = open(exe.c_str(), O_RDONLY | O_CLOEXEC);
    std::string why = program < 0 ? "cannot open " + exe : std::string();
    if (why.empty() && as_reader) why = detail::become_reader(probe);
    if (!why.empty()) {
      detail::write_all(out, "\x01skip:" + why);
      _exit(127);
    }
    int in = open("/dev/null", O_RDONLY);
    if (in < 0 || chdir(cwd.c_str()) != 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(126);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (err >= 0) dup2(err, 2);
    fexecve(program, argv.data(), ::environ);
    _exit(125);
  });
}

}  // namespace reader_process

#endif  // VESPRA_TESTS_SUPPORT_READER_PROCESS_H
