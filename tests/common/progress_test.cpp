// tests/common/progress_test.cpp: the progress line: drawn at once, then at most once per
// interval, cut to the terminal, harmless bytes only, cleared once; nothing at all when disabled;
// and the terminal test itself (a line for a pseudo-terminal is enabled, one for a pipe is not).
#include "common/progress.h"

#include <gtest/gtest.h>

#include "tests/support/console_child.h"

namespace {

int64_t g_now = 0;
int64_t fake_clock() { return g_now; }

ProgressLine test_line(std::string* sink, int columns = 40) {
  ProgressLine line;
  line.enabled = true;
  line.columns = columns;
  line.clock_ms = fake_clock;
  line.sink = sink;
  g_now = 1000;
  return line;
}

TEST(ProgressTest, DrawsAtOnceThenOncePerIntervalAndClearsOnce) {
  std::string out;
  ProgressLine line = test_line(&out);
  EXPECT_TRUE(progress_due(&line));
  progress_show(&line, "reading: 10%");
  EXPECT_FALSE(progress_due(&line));
  g_now += kProgressIntervalMs - 1;
  EXPECT_FALSE(progress_due(&line));
  g_now += 1;
  ASSERT_TRUE(progress_due(&line));
  progress_show(&line, "reading: 20%");
  progress_clear(&line);
  progress_clear(&line);
  EXPECT_EQ(out, "\rreading: 10%\x1b[K\rreading: 20%\x1b[K\r\x1b[K");
}

TEST(ProgressTest, TextIsCutToTheTerminalAndMadeHarmless) {
  std::string out;
  ProgressLine line = test_line(&out, 12);
  progress_show(&line, "a\x1b]0;x\x07\xc3\xa9" "bcdefghijkl");
  EXPECT_EQ(out, "\ra?]0;x???bc\x1b[K");  // 11 columns: one short of the terminal
}

TEST(ProgressTest, DisabledOrMissingLineWritesNothing) {
  std::string out;
  ProgressLine line = test_line(&out);
  line.enabled = false;
  EXPECT_FALSE(progress_due(&line));
  progress_show(&line, "x");
  progress_clear(&line);
  EXPECT_FALSE(progress_due(nullptr));
  progress_show(nullptr, "x");
  progress_clear(nullptr);
  EXPECT_EQ(out, "");
  // Nothing drawn, nothing to clear.
  line.enabled = true;
  progress_clear(&line);
  EXPECT_EQ(out, "");
}

TEST(ProgressTest, EnabledOnlyForATerminal) {
  auto draw = [] {
    ProgressLine line = progress_on_stderr();
    std::printf("%d", line.columns);
    progress_show(&line, "working");
    progress_clear(&line);
    return 0;
  };
  WatchedResult terminal = run_watching_stderr(true, draw, 50);
  EXPECT_EQ(terminal.code, 0);
  EXPECT_EQ(terminal.out, "50");
  EXPECT_EQ(terminal.err, "\rworking\x1b[K\r\x1b[K");
  WatchedResult piped = run_watching_stderr(false, draw);
  EXPECT_EQ(piped.code, 0);
  EXPECT_EQ(piped.err, "");
}

TEST(ProgressTest, Counts) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-12345, "-12,345"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(progress_count(n), text) << n;
}

}  // namespace
