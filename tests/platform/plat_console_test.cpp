// tests/platform/plat_console_test.cpp: keys from a pipe and the screen control sequences.
#include <fcntl.h>

#include <string>

#include "platform/platform.h"
#include "tests/platform/plat_test_dir.h"

namespace {

// Runs body in a child whose standard input reads `input` from a pipe (then its end) and whose
// standard output goes to a pipe; returns the child's exit code and its output.
template <typename Body>
int run_with_input(const std::string& input, Body body, std::string* output) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    int code = body();
    fflush(stdout);
    _exit(code);
  }
  close(in[0]);
  close(out[1]);
  ssize_t ignored = write(in[1], input.data(), input.size());
  (void)ignored;
  close(in[1]);
  char buf[256];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) output->append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConsoleTest, EachByteOfAPipeIsAKeyAndTheEndReadsAsEnter) {
  std::string out;
  int code = run_with_input("a\x1b[", [] {
    plat_sleep_ms(50);  // let the bytes arrive
    if (!plat_key_pressed()) return 1;
    if (!plat_key_pressed()) return 2;  // asking twice does not use the key up
    if (plat_read_key() != 'a') return 3;
    if (plat_read_key() != 27) return 4;  // Esc from a pipe is Esc, whatever follows
    if (plat_read_key() != '[') return 5;
    if (plat_key_pressed()) return 6;  // the end of input is no key
    if (plat_read_key() != 13) return 7;
    if (plat_read_key() != 13) return 8;
    return 0;
  }, &out);
  EXPECT_EQ(code, 0);
}

TEST(ConsoleTest, NoKeyUntilOneArrives) {
  std::string out;
  int code = run_with_input("", [] { return plat_key_pressed() ? 1 : 0; }, &out);
  EXPECT_EQ(code, 0);
}

TEST(ConsoleTest, ScreenControlSequences) {
  std::string out;
  int code = run_with_input("", [] {
    plat_clear_screen();
    plat_cursor_to_last_row();
    return 0;
  }, &out);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "\x1b[2J\x1b[H\x1b[25;1H");
}

}  // namespace
