// analysis/progress.cpp: the texts of the analysis's progress line.
//   appxref: 12 command files opened, 34,567 lines read; reading SUB.CMD
// A file opened again (another procedure of a procedure file) counts again.
#include "analysis/progress.h"

namespace {

void show_reading(FileStack* files) {
  std::string text = progress_counts_text(*files->progress);
  if (files->depth > 0) text += "; reading " + files->frames[files->depth - 1].display_name;
  progress_show(files->progress->line, text);
}

}  // namespace

std::string progress_counts_text(const AnalysisProgress& p) {
  return p.program + ": " + progress_count(p.files_opened) +
         (p.files_opened == 1 ? " command file opened, " : " command files opened, ") +
         progress_count(p.lines_read) + (p.lines_read == 1 ? " line read" : " lines read");
}

void progress_file_opened(FileStack* files) {
  if (files->progress == nullptr) return;
  ++files->progress->files_opened;
  if (progress_due(files->progress->line)) show_reading(files);
}

void progress_line_counted(FileStack* files) {
  ++files->progress->lines_read;
  if (progress_due(files->progress->line)) show_reading(files);
}
