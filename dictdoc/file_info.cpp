// dictdoc/file_info.cpp: file-information texts and the sections' opening block.
#include "dictdoc/file_info.h"

#include <cstdio>

#include "common/file_errors.h"
#include "common/run_frame.h"
#include "dictdoc/dictdoc.h"

namespace {

// Padding to this width lines up RUN DATE and PAGE in print_file_info(); a cut text is one
// character narrower, so what follows it moves one column left.
constexpr size_t kInfoWidth = 50;
constexpr size_t kInfoCut = 49;

// Cuts after the last backslash, slash or colon, so C:\DATA\BASE1.VQF gives BASE1.VQF.
std::string base_file_name(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string file_info_text(const std::string& file_name, const PlatFileStatus& status) {
  std::string out = file_name.substr(0, 128) + " " + file_date_text(status.modified) + "  " +
                    std::to_string(static_cast<long>(status.size)) + " bytes";
  if (out.size() >= kInfoWidth)
    out.resize(kInfoCut);
  else
    out.resize(kInfoWidth, ' ');
  return out;
}

int make_file_info(int format_number, const std::string& database_name, std::string out[3],
                   std::string* why) {
  std::string base = database_name.substr(0, database_name.find(' '));
  const char* suffix = format_number / 100 == 2 ? "F" : "S";
  for (int i = 1; i <= 3; ++i) {
    std::string name = base + std::to_string(i) + ".VQ" + suffix;
    PlatFileStatus status;
    const bool found = plat_file_status(name.c_str(), &status);
    if (!found || status.is_directory) {
      if (why != nullptr)
        *why = found ? "cannot examine " + name + ": Is a directory" : file_failure("examine", name);
      return kExitFileStatus;
    }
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
