// dictdoc/file_info.cpp: file-information texts, the run date and the sections' opening block.
#include "dictdoc/file_info.h"

#include <cstdio>

#include "dictdoc/dictdoc.h"

namespace {

// Padding to this width lines up RUN DATE and PAGE in print_file_info(); a cut text is one
// character narrower, so what follows it moves one column left.
constexpr size_t kInfoWidth = 50;
constexpr size_t kInfoCut = 49;

// The second modulo keeps a negative year within 0-99: -1 gives 99.
int two_digit_year(int year) { return ((year % 100) + 100) % 100; }

// Cuts after the last backslash, slash or colon, so C:\DATA\BASE1.VQF gives BASE1.VQF.
std::string base_file_name(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string run_date_text(const PlatTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2d/%.2d/%.2d", now.month, now.day, two_digit_year(now.year));
  return text;
}

std::string file_info_text(const std::string& file_name, const PlatFileStatus& status) {
  const PlatTime& t = status.modified;
  int hour = t.hour;
  const char* half = "am";
  if (hour > 12) {
    hour -= 12;
    half = "pm";
  } else if (hour == 12) {
    half = "pm";
  }
  char text[256];
  // A file name of 50 characters or more fills the whole text, and the cut below then drops the
  // date and size.
  std::snprintf(text, sizeof text, "%s  %.2d/%.2d/%.2d  %.2d:%.2d%s  %ld bytes",
                file_name.substr(0, 128).c_str(), t.month, t.day, two_digit_year(t.year), hour,
                t.minute, half, static_cast<long>(status.size));
  std::string out = text;
  if (out.size() >= kInfoWidth)
    out.resize(kInfoCut);
  else
    out.resize(kInfoWidth, ' ');
  return out;
}

int make_file_info(int format_number, const std::string& database_name, std::string out[3]) {
  std::string base = database_name.substr(0, database_name.find(' '));
  // Integer division: format numbers 200 to 299 give F.
  const char* suffix = format_number / 100 == 2 ? "F" : "S";
  for (int i = 1; i <= 3; ++i) {
    std::string name = base + std::to_string(i) + ".VQ" + suffix;
    PlatFileStatus status;
    // The first file that fails ends the loop; texts already built stay in out.
    if (!plat_file_status(name.c_str(), &status) || status.is_directory) return kExitFileStatus;
    out[i - 1] = file_info_text(base_file_name(name), status);
  }
  return 0;
}

void print_file_info(DictdocRun* run, int section) {
  ReportFile* r = &run->report;
  report_code(r, "SH");
  report_code(r, "CL");
  // Sections 1 to 6 take messages 74 to 79.
  const int title = section >= 1 && section <= 6 ? 73 + section : 80;
  report_printf(r, "%s%s", msg(run, 73), msg(run, title));
  write_line_end(r);
  write_line_end(r);
  report_printf(r, "FILE INFO: %sRUN DATE: %s", run->file_info[0].c_str(), run->run_date.c_str());
  write_line_end(r);
  // The page mark is passed as an argument, not placed in the format, so it reaches the report as
  // the two characters themselves.
  report_printf(r, "           %sPAGE    : %s", run->file_info[1].c_str(), "%d");
  write_line_end(r);
  report_printf(r, "           %s", run->file_info[2].c_str());
  write_line_end(r);
  write_line_end(r);
  report_code(r, "EH");
}
