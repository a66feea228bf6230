// bench/run_measure.cpp: runs commands as child processes, interleaved, and reports for each its
// median wall time and its largest peak resident set.
// Usage: run_measure ROUNDS COMMAND [--next COMMAND]...
//   COMMAND: [-C DIR] [--rm FILE]... -- PROGRAM [ARG]...
// Every round runs every command once, in the order given, so that a slow moment of the machine
// falls on all of them alike. Each child runs in DIR (default: the current directory) with its
// standard output and error sent to /dev/null; FILE is removed (relative to DIR) before each run,
// so that a program that appends to its output starts from the same state every time.
// Prints one line per command: "MEDIAN_MS MAX_RSS_KB EXIT_CODE" (exit code of the last round).
// Exit code 0, or 2 on a wrong command line or a child that could not be started.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string dir;
  std::vector<std::string> remove;
  std::vector<std::string> argv;
  std::vector<double> wall_ms;
  long max_rss_kb = 0;
  int exit_code = 0;
};

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs one command once; false when it could not be started.
bool run_once(Command& command) {
  for (const std::string& name : command.remove) {
    std::string path = command.dir.empty() ? name : command.dir + "/" + name;
    unlink(path.c_str());
  }
  std::vector<char*> args;
  for (std::string& arg : command.argv) args.push_back(arg.data());
  args.push_back(nullptr);
  double start = now_ms();
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (!command.dir.empty() && chdir(command.dir.c_str()) != 0) _exit(126);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, 1);
      dup2(null_fd, 2);
    }
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  command.wall_ms.push_back(now_ms() - start);
  command.max_rss_kb = std::max(command.max_rss_kb, usage.ru_maxrss);
  command.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return command.exit_code != 127 && command.exit_code != 126;
}

int usage() {
  std::fprintf(stderr,
               "usage: run_measure ROUNDS [-C DIR] [--rm FILE]... -- PROGRAM [ARG]... "
               "[--next ...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  int rounds = std::atoi(argv[1]);
  if (rounds < 1) return usage();
  std::vector<Command> commands(1);
  bool in_program = false;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    Command& current = commands.back();
    if (arg == "--next") {
      if (current.argv.empty()) return usage();
      commands.emplace_back();
      in_program = false;
    } else if (in_program) {
      current.argv.push_back(arg);
    } else if (arg == "--") {
      in_program = true;
    } else if (arg == "-C" && i + 1 < argc) {
      current.dir = argv[++i];
    } else if (arg == "--rm" && i + 1 < argc) {
      current.remove.push_back(argv[++i]);
    } else {
      return usage();
    }
  }
  if (commands.back().argv.empty()) return usage();
  for (int round = 0; round < rounds; ++round) {
    for (Command& command : commands) {
      if (!run_once(command)) {
        std::fprintf(stderr, "run_measure: %s could not be run\n", command.argv[0].c_str());
        return 2;
      }
    }
  }
  for (Command& command : commands) {
    std::vector<double> times = command.wall_ms;
    std::sort(times.begin(), times.end());
    std::printf("%.3f %ld %d\n", times[times.size() / 2], command.max_rss_kb, command.exit_code);
  }
  return 0;
}
