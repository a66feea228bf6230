// tests/lstview/headless_chromium.h: headless Chromium driven over its DevTools pipe, for tests
// that look at a page in a real browser. The browser is started with a new empty profile, without
// background networking, and with --remote-debugging-pipe: it reads commands on descriptor 3 and
// writes answers and events on descriptor 4, each one JSON message ended by a NUL byte. Nothing
// listens on a port. --no-sandbox is passed only when running as root, where Chromium refuses to
// start without it.
// Guarantees:
//   1. No call waits past the session's deadline; the browser is killed when the session ends.
//   2. Events that arrive while waiting for an answer are kept, in order, in events().
#ifndef VESPRA_TESTS_LSTVIEW_HEADLESS_CHROMIUM_H
#define VESPRA_TESTS_LSTVIEW_HEADLESS_CHROMIUM_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/lstview/mini_json.h"

// The browser to use: $VESPRA_CHROMIUM, else chromium or chromium-browser on PATH; empty if none.
inline std::string find_chromium() {
  if (const char* set = std::getenv("VESPRA_CHROMIUM"); set != nullptr && *set != '\0') return set;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (const char* name : {"chromium", "chromium-browser"}) {
    size_t from = 0;
    while (from <= dirs.size()) {
      size_t colon = dirs.find(':', from);
      if (colon == std::string::npos) colon = dirs.size();
      const std::string candidate = dirs.substr(from, colon - from) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      from = colon + 1;
    }
  }
  return "";
}

class HeadlessChromium {
 public:
  HeadlessChromium() = default;
  HeadlessChromium(const HeadlessChromium&) = delete;
  HeadlessChromium& operator=(const HeadlessChromium&) = delete;
  ~HeadlessChromium() { stop(); }

  // Starts the browser; its standard output and error go to log_path. False when it cannot be
  // started at all.
  bool start(const std::string& exe, const std::string& profile_dir, const std::string& log_path,
             int seconds) {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int to_browser[2], from_browser[2];
    if (pipe2(to_browser, O_CLOEXEC) != 0) return false;
    if (pipe2(from_browser, O_CLOEXEC) != 0) return false;
    std::vector<std::string> args = {exe,
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + profile_dir,
                                     "--remote-debugging-pipe",
                                     "--window-size=1280,900",
                                     "--hide-scrollbars"};
    if (geteuid() == 0) args.push_back("--no-sandbox");
    args.push_back("about:blank");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      // Only async-signal-safe calls from here to exec.
      const int in = fcntl(to_browser[0], F_DUPFD, 10);
      const int out = fcntl(from_browser[1], F_DUPFD, 10);
      const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int null = open("/dev/null", O_RDONLY);
      if (in < 0 || out < 0 || log < 0 || null < 0) _exit(127);
      dup2(null, 0);
      dup2(log, 1);
      dup2(log, 2);
      dup2(in, 3);
      dup2(out, 4);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(to_browser[0]);
    close(from_browser[1]);
    to_ = to_browser[1];
    from_ = from_browser[0];
    return true;
  }

  // Sends a command (to a page session when session_id is not empty) and waits for its answer.
  // False when the browser has gone, the deadline passed, or the answer is an error; *why says.
  bool call(const std::string& method, const std::string& params_json, Json* result,
            std::string* why, const std::string& session_id = "") {
    const int id = next_id_++;
    std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":" + json_quote(method) +
                          ",\"params\":" + params_json;
    if (!session_id.empty()) message += ",\"sessionId\":" + json_quote(session_id);
    message += "}";
    message.push_back('\0');
    if (!write_all(message)) {
      *why = "the browser does not read its commands (it has ended)";
      return false;
    }
    for (;;) {
      Json m;
      if (!next_message(&m, why)) return false;
      if (m["id"].kind == Json::kNumber && static_cast<int>(m["id"].number) == id) {
        if (m.has("error")) {
          *why = method + ": " + m["error"]["message"].string;
          return false;
        }
        *result = m["result"];
        return true;
      }
      if (m.has("method")) events_.push_back(std::move(m));
    }
  }

  // Waits for an event of the method (in the session) and returns it; earlier events are kept.
  bool wait_event(const std::string& method, const std::string& session_id, Json* event,
                  std::string* why) {
    for (size_t i = 0; i < events_.size(); ++i) {
      if (events_[i]["method"].string == method && events_[i]["sessionId"].string == session_id) {
        *event = events_[i];
        return true;
      }
    }
    for (;;) {
      Json m;
      if (!next_message(&m, why)) return false;
      if (!m.has("method")) continue;
      events_.push_back(m);
      if (m["method"].string == method && m["sessionId"].string == session_id) {
        *event = std::move(m);
        return true;
      }
    }
  }

  const std::vector<Json>& events() const { return events_; }
  bool exited() const { return exited_; }

  void stop() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    to_ = from_ = -1;
    if (pid_ > 0 && !exited_) {
      // Closing the pipe asks the browser to end; give it a moment, then make sure.
      for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(20000);
      if (kill(pid_, 0) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    pid_ = -1;
  }

 private:
  bool write_all(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = write(to_, bytes.data() + at, bytes.size() - at);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }

  bool next_message(Json* out, std::string* why) {
    for (;;) {
      const size_t end = buffer_.find('\0');
      if (end != std::string::npos) {
        const std::string text = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        JsonReader reader(text);
        if (!reader.read(out)) {
          *why = "the browser sent a message that is not JSON";
          return false;
        }
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline_ - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        *why = "the browser did not answer in time";
        return false;
      }
      pollfd p{from_, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(left.count()));
      if (ready < 0) continue;
      if (ready == 0) continue;  // the deadline check above ends the wait
      char chunk[65536];
      const ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) {
        exited_ = true;
        waitpid(pid_, nullptr, 0);
        *why = "the browser ended";
        return false;
      }
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  int next_id_ = 1;
  std::string buffer_;
  std::vector<Json> events_;
  bool exited_ = false;
  std::chrono::steady_clock::time_point deadline_;
};

// Decodes base64 text (as the screenshot data comes).
inline std::string base64_decode(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

#endif  // VESPRA_TESTS_LSTVIEW_HEADLESS_CHROMIUM_H
