// platform/console.cpp: the screen and single-key input.
// Screen control is written as ANSI sequences to standard output; no command interpreter is run.
// Keys come from standard input:
//   - on a terminal, the terminal is put in raw mode (no echo, no line editing, Enter reads as
//     13) at the first key call, and is restored at exit and on SIGINT and SIGTERM; a cursor or
//     function key (an escape sequence) reads as one key 0, so only a lone Esc reads as 27;
//   - otherwise each byte is a key; at the end of input no key is pressed, and waiting for a key
//     returns 13 (Enter), so a listing whose input runs out goes on instead of hanging.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

bool g_screen_failed = false;   // a flush of standard output by these calls failed
std::string g_screen_error;     // the system's words for that failure

constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kSequenceWaitMs = 30;  // bytes of a key's escape sequence arrive together

bool g_checked = false;
bool g_terminal = false;
bool g_raw = false;
struct termios g_saved;
int g_pending = -1;   // a byte read ahead by plat_key_pressed()
bool g_at_end = false;

void restore_terminal() {
  if (g_raw) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_raw = false;
  }
}

void on_signal(int sig) {
  if (g_raw) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
  signal(sig, SIG_DFL);
  raise(sig);
}

void install_handler(int sig) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction sa = {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void set_up_input() {
  if (g_checked) return;
  g_checked = true;
  g_terminal = isatty(STDIN_FILENO) == 1;
  if (!g_terminal || tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  struct termios raw = g_saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
  g_raw = true;
  std::atexit(restore_terminal);
  install_handler(SIGINT);
  install_handler(SIGTERM);
}

bool byte_ready(int timeout_ms) {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int n = poll(&p, 1, timeout_ms);
    if (n >= 0) return n > 0;
    if (errno != EINTR) return false;
  }
}

// One byte of input, or -1 at the end (or on an error, which ends the input too).
int read_byte() {
  unsigned char c;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    g_at_end = true;
    return -1;
  }
}

// After an Esc from a terminal: swallows the rest of an escape sequence, if one follows.
int finish_escape() {
  if (!g_terminal || !byte_ready(kSequenceWaitMs)) return kEsc;
  int c = read_byte();
  if (c != '[' && c != 'O') {
    if (c >= 0) g_pending = c;
    return kEsc;
  }
  while (byte_ready(kSequenceWaitMs)) {
    c = read_byte();
    if (c < 0 || (c >= 0x40 && c <= 0x7E)) break;  // the final byte of the sequence
  }
  return 0;
}

// Shows what waits on standard output. A failure is kept as the screen's error (the error flag of
// standard output stays set for its writer to find), with the system's words for it.
void flush_screen() {
  errno = 0;
  if (std::fflush(stdout) != 0 && !g_screen_failed) {
    g_screen_failed = true;
    g_screen_error = errno != 0 ? std::strerror(errno) : "";
  }
}

}  // namespace

const char* plat_screen_error_text() { return g_screen_error.c_str(); }

void plat_clear_screen() {
  std::fputs("\x1b[2J\x1b[H", stdout);
  flush_screen();
}

void plat_cursor_to_last_row() {
  std::fputs("\x1b[25;1H", stdout);
  flush_screen();
}

bool plat_key_pressed() {
  set_up_input();
  if (g_pending >= 0) return true;
  if (g_at_end || !byte_ready(0)) return false;
  // Read the byte ahead: a readable end of input is not a key.
  g_pending = read_byte();
  return g_pending >= 0;
}

int plat_read_key() {
  set_up_input();
  flush_screen();
  int c;
  if (g_pending >= 0) {
    c = g_pending;
    g_pending = -1;
  } else {
    if (g_at_end) return kEnter;
    c = read_byte();
    if (c < 0) return kEnter;
  }
  if (c == kEsc) return finish_escape();
  return c;
}
