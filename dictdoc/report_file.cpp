// dictdoc/report_file.cpp: writing the report file.
#include "dictdoc/report_file.h"

#include <cstdarg>
#include <cstdio>

#include "common/layout_codes.h"

namespace {

// Buffers the report's bytes in memory and passes them on in pieces of at most 64 KB. The text,
// printf and code routines append to pending and then let maybe_flush decide whether to write.
// Opening must come first, since it empties pending; closing drains what is left and gives the
// outcome.
constexpr size_t kFlushBytes = 64 * 1024;

void flush(ReportFile* report) {
  output_write(&report->out, report->pending);
  report->pending.clear();
}

void maybe_flush(ReportFile* report) {
  if (report->pending.size() >= kFlushBytes && output_is_open(&report->out)) flush(report);
}

}  // namespace

bool report_open_append(ReportFile* report, const char* path) {
  report->pending.clear();
  return output_append(&report->out, path);
}

const std::string& report_error(const ReportFile* report) { return report->out.error; }

bool report_close(ReportFile* report) {
  if (!output_is_open(&report->out)) return !output_failed(&report->out);
  flush(report);
  return output_close(&report->out);
}

void report_text(ReportFile* report, std::string_view text) {
  report->pending.append(text);
  maybe_flush(report);
}

void report_printf(ReportFile* report, const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so the second pass for long text needs its own copy.
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  // n leaves out the closing NUL: 511 characters still fit in small, 512 take the second pass into
  // a 513-byte string.
  if (static_cast<size_t>(n) < sizeof small) {
    report->pending.append(small, static_cast<size_t>(n));
  } else {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    report->pending.append(big.data(), static_cast<size_t>(n));
  }
  va_end(again);
  maybe_flush(report);
}

void report_code(ReportFile* report, const char* letters) {
  write_code(&report->pending, letters);
  maybe_flush(report);
}

void write_line_end(ReportFile* report) { report_text(report, "\r\n"); }

void write_dash_line(ReportFile* report) {
  for (int i = 0; i < 8; ++i) report_text(report, "----------");
  write_line_end(report);
}

void print_wrapped(ReportFile* report, const std::string& text, int width, int indent) {
  const long last = static_cast<long>(text.size()) - 1;
  if (last < 0) {
    write_line_end(report);
    return;
  }
  // With width 0, e would be p - 1 and p would never advance.
  if (width < 1) width = 1;
  const std::string blanks(static_cast<size_t>(indent > 0 ? indent : 0), ' ');
  bool first = true;
  long p = 0;
  for (;;) {
    while (p <= last && text[static_cast<size_t>(p)] == ' ') ++p;
    if (!first) report_text(report, blanks);
    first = false;
    long e = p + width - 1;
    if (e > last) {
      if (p <= last) report_text(report, std::string_view(text).substr(static_cast<size_t>(p)));
      write_line_end(report);
      return;
    }
    long k = e;
    while (k > p && text[static_cast<size_t>(k)] != ' ') --k;
    // No blank after p leaves nowhere to break, so the piece is cut at e. Otherwise, with width 6,
    // "abc defg" backs up from e = 5 to k = 3 and writes "abc ", blank included.
    if (k == p) k = e;
    report_text(report, std::string_view(text).substr(static_cast<size_t>(p), static_cast<size_t>(k - p + 1)));
    write_line_end(report);
    p = k + 1;
  }
}
