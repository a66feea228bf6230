// tests/support/console_child.h: running a lister (or any body) in a child process with keys.
// run_with_keys() gives the child a pipe holding the keys as standard input (all of them are
// there before the child starts, then the input ends) and captures its standard output, so paging
// and Esc are tested byte for byte. run_on_terminal() runs the child on a pseudo-terminal and
// types each key once the screen shows a given text, as a person at the prompt would.
// run_program() runs an executable with arguments in a directory, through run_with_keys().
// run_watching_stderr() runs a child whose standard error is a pseudo-terminal (or a pipe) and
// captures its standard output and standard error apart, for what a program shows a person;
// progress_draws() picks the progress lines out of what the terminal showed.
#ifndef VESPRA_TESTS_SUPPORT_CONSOLE_CHILD_H
#define VESPRA_TESTS_SUPPORT_CONSOLE_CHILD_H

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/ioctl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct ChildResult {
  int code = -1;    // exit code, or -1 when the child died or could not be started
  std::string out;  // everything it wrote to standard output
};

template <typename Body>
ChildResult run_with_keys(const std::string& keys, Body body) {
  ChildResult result;
  int in[2], out[2];
  if (pipe(in) != 0) return result;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return result;
  }
  ssize_t put = write(in[1], keys.data(), keys.size());  // fits the pipe: tests use few keys
  (void)put;
  close(in[1]);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(out[0]);
    close(out[1]);
    int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  close(in[0]);
  close(out[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) result.out.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.code = WEXITSTATUS(status);
  return result;
}

// In a child: runs program with args (argv[0] is the program) in directory dir. Returns only
// when that fails: 126 no such directory, 127 the program could not be started.
inline int exec_program_in(const std::string& program, const std::vector<std::string>& args,
                           const std::string& dir) {
  if (chdir(dir.c_str()) != 0) return 126;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  return 127;
}

// Runs program with args (argv[0] is the program) in directory dir.
inline ChildResult run_program(const std::string& program, const std::vector<std::string>& args,
                               const std::string& dir, const std::string& keys = "") {
  return run_with_keys(keys, [&] { return exec_program_in(program, args, dir); });
}

// A key to type once the screen output so far contains `after` (counted from the last key).
struct TerminalKey {
  std::string after;
  std::string key;
};

// Runs body on a pseudo-terminal; types the keys in order, each once its text has appeared.
// Gives up after timeout_ms. The output is what the terminal showed (line feeds as CR LF).
template <typename Body>
ChildResult run_on_terminal(const std::vector<TerminalKey>& keys, Body body,
                            int timeout_ms = 10000) {
  ChildResult result;
  int master = -1;
  std::fflush(nullptr);
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return result;
  if (pid == 0) {
    int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  size_t next = 0, seen_from = 0;
  int waited = 0;
  char buf[4096];
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    int ready = poll(&p, 1, 50);
    if (ready > 0) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;  // EIO once the child has gone
      result.out.append(buf, static_cast<size_t>(n));
    } else if ((waited += 50) > timeout_ms) {
      kill(pid, SIGKILL);
      break;
    }
    if (next < keys.size() && result.out.find(keys[next].after, seen_from) != std::string::npos) {
      seen_from = result.out.size();
      ssize_t put = write(master, keys[next].key.data(), keys[next].key.size());
      (void)put;
      ++next;
    }
  }
  close(master);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.code = WEXITSTATUS(status);
  return result;
}

struct WatchedResult {
  int code = -1;    // exit code, or -1 when the child died or could not be started
  std::string out;  // its standard output (a pipe)
  std::string err;  // its standard error: what the terminal showed, or what the pipe got
};

// Runs body in a child with standard input from /dev/null, standard output on a pipe, and
// standard error on a pseudo-terminal `columns` wide (on_terminal) or on a pipe. Gives up after
// timeout_ms.
template <typename Body>
WatchedResult run_watching_stderr(bool on_terminal, Body body, int columns = 80,
                                  int timeout_ms = 60000) {
  WatchedResult result;
  int out[2], err[2];
  if (pipe(out) != 0) return result;
  if (on_terminal) {
    struct winsize size = {};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    if (openpty(&err[0], &err[1], nullptr, nullptr, &size) != 0) return result;
  } else if (pipe(err) != 0) {
    return result;
  }
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (int fd : {null_in, out[0], out[1], err[0], err[1]}) close(fd);
    int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  close(out[1]);
  close(err[1]);
  struct pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open_count = 2, waited = 0;
  char buf[4096];
  while (open_count > 0) {
    int ready = poll(p, 2, 50);
    if (ready == 0 && (waited += 50) > timeout_ms) {
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2 && ready > 0; ++i) {
      if (p[i].fd < 0 || p[i].revents == 0) continue;
      ssize_t n = read(p[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<size_t>(n));
      } else {  // the end of a pipe, or EIO once the terminal's last writer has gone
        close(p[i].fd);
        p[i].fd = -1;
        --open_count;
      }
    }
  }
  for (const struct pollfd& q : p)
    if (q.fd >= 0) close(q.fd);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.code = WEXITSTATUS(status);
  return result;
}

// Runs program with args (argv[0] is the program) in directory dir, through run_watching_stderr.
inline WatchedResult run_program_watching_stderr(bool on_terminal, const std::string& program,
                                                 const std::vector<std::string>& args,
                                                 const std::string& dir, int columns = 80) {
  return run_watching_stderr(on_terminal, [&] { return exec_program_in(program, args, dir); },
                             columns);
}

// Splits what a terminal showed on standard error into the progress lines drawn on it (each
// "\r text ESC [ K"; a clearing draw gives an empty text) and everything else, in *rest.
inline std::vector<std::string> progress_draws(const std::string& shown, std::string* rest) {
  std::vector<std::string> draws;
  rest->clear();
  size_t i = 0;
  while (i < shown.size()) {
    size_t end = shown[i] == '\r' ? shown.find("\x1b[K", i) : std::string::npos;
    if (end == std::string::npos || shown.find('\r', i + 1) < end) {
      rest->push_back(shown[i++]);
      continue;
    }
    draws.push_back(shown.substr(i + 1, end - i - 1));
    i = end + 3;
  }
  return draws;
}

#endif  // VESPRA_TESTS_SUPPORT_CONSOLE_CHILD_H
