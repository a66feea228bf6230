// dictdoc/report_file.cpp: writing the report file.
#include "dictdoc/report_file.h"

#include <cstdarg>
#include <cstdio>

#include "common/layout_codes.h"
#include "platform/platform.h"

namespace {

constexpr size_t kFlushBytes = 64 * 1024;

void flush(ReportFile* report) {
  size_t done = 0;
  while (done < report->pending.size()) {
    size_t piece = report->pending.size() - done;
    if (piece > kFlushBytes) piece = kFlushBytes;
    int32_t n = plat_write(report->handle, report->pending.data() + done, static_cast<int32_t>(piece));
    if (n <= 0) {
      report->write_failed = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
  report->pending.clear();
}

void maybe_flush(ReportFile* report) {
  if (report->pending.size() >= kFlushBytes && report->handle >= 0) flush(report);
}

}  // namespace

bool report_open_append(ReportFile* report, const char* path) {
  report->pending.clear();
  report->write_failed = false;
  int handle = plat_open(path, kOpenWriteDenyNone);
  if (handle < 0 && plat_last_error() == kDosErrFileNotFound) handle = plat_create(path);
  if (handle < 0) return false;
  int64_t end = plat_handle_size(handle);
  if (end < 0 || plat_seek(handle, end) != end) {
    plat_close(handle);
    return false;
  }
  report->handle = handle;
  return true;
}

bool report_close(ReportFile* report) {
  if (report->handle < 0) return true;
  flush(report);
  if (plat_close(report->handle) != 0) report->write_failed = true;
  report->handle = -1;
  return !report->write_failed;
}

void report_text(ReportFile* report, std::string_view text) {
  report->pending.append(text);
  maybe_flush(report);
}

void report_printf(ReportFile* report, const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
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
    if (k == p) k = e;
    report_text(report, std::string_view(text).substr(static_cast<size_t>(p), static_cast<size_t>(k - p + 1)));
    write_line_end(report);
    p = k + 1;
  }
}
