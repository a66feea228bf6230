// common/progress.cpp: the progress line. It is drawn as CR, the text and "erase to the end of
// the line" (ESC [ K), so a shorter text leaves nothing of a longer one behind; clearing writes
// CR and ESC [ K alone.
#include "common/progress.h"

#include <cstdio>

#include "platform/platform.h"

namespace {

int64_t now_ms(const ProgressLine* line) {
  return line->clock_ms != nullptr ? line->clock_ms() : plat_millis();
}

void put(ProgressLine* line, const std::string& bytes) {
  if (line->sink != nullptr) {
    line->sink->append(bytes);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

ProgressLine progress_on_stderr() {
  ProgressLine line;
  line.enabled = plat_error_is_terminal();
  int columns = plat_error_columns();
  if (columns > 0) line.columns = columns;
  return line;
}

bool progress_due(ProgressLine* line) {
  if (line == nullptr || !line->enabled) return false;
  return !line->ever_drawn || now_ms(line) - line->last_drawn_ms >= line->interval_ms;
}

void progress_show(ProgressLine* line, const std::string& text) {
  if (line == nullptr || !line->enabled) return;
  size_t width = line->columns > 1 ? static_cast<size_t>(line->columns - 1) : 0;
  std::string bytes = "\r";
  for (size_t i = 0; i < text.size() && i < width; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bytes.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  }
  bytes += "\x1b[K";
  put(line, bytes);
  line->drawn = true;
  line->ever_drawn = true;
  line->last_drawn_ms = now_ms(line);
}

void progress_clear(ProgressLine* line) {
  if (line == nullptr || !line->enabled || !line->drawn) return;
  put(line, "\r\x1b[K");
  line->drawn = false;
}

std::string progress_count(int64_t n) {
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return n < 0 ? "-" + out : out;
}
