// common/progress.h: a progress line on standard error for long work.
// A program in the middle of long work (a large import, the analysis of a large application)
// tells the person watching how far it is, on one line of standard error redrawn in place. The
// line is drawn only when standard error is a terminal: a pipe, a file or a log gets nothing,
// and no listing or output file is ever touched.
// Guarantees:
//   1. A line that is not enabled writes nothing, and progress_due() is always false for it.
//   2. A redraw is due at once the first time, then at most once per interval.
//   3. The line is never wider than the terminal less one column, so it never wraps; bytes that
//      could drive the terminal (control characters, anything outside printable ASCII) are shown
//      as '?', so a file name can't change what the terminal does.
//   4. progress_clear() removes a drawn line and leaves the cursor at the start of the empty
//      line, so whatever is written next starts clean; it writes nothing when nothing is drawn.
#ifndef VESPRA_COMMON_PROGRESS_H
#define VESPRA_COMMON_PROGRESS_H

#include <cstdint>
#include <string>

constexpr int64_t kProgressIntervalMs = 100;
constexpr int kProgressDefaultColumns = 80;  // when the terminal does not tell its width

struct ProgressLine {
  bool enabled = false;
  int columns = kProgressDefaultColumns;
  int64_t interval_ms = kProgressIntervalMs;
  int64_t (*clock_ms)() = nullptr;   // null: the platform's millisecond clock
  std::string* sink = nullptr;       // null: standard error; tests collect the bytes here
  bool drawn = false;                // a line stands on the terminal now
  bool ever_drawn = false;
  int64_t last_drawn_ms = 0;
};

// A line for standard error: enabled when standard error is a terminal, as wide as it.
ProgressLine progress_on_stderr();

// Whether the line should be redrawn now (false when line is null or not enabled). Cheap, so a
// loop may ask at every step and build its text only when the answer is yes.
bool progress_due(ProgressLine* line);

// Draws text as the line, replacing what it showed (nothing when not enabled).
void progress_show(ProgressLine* line, const std::string& text);

// Removes the drawn line, if any.
void progress_clear(ProgressLine* line);

// A count with thousands separated: 1234567 gives "1,234,567".
std::string progress_count(int64_t n);

#endif  // VESPRA_COMMON_PROGRESS_H
