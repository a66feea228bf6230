// appxref/analysis_progress.cpp: the texts of the analyser's progress line.
//   appxref: 12 command files opened, 34,567 lines read; reading SUB.CMD
//   appxref: 12 command files opened, 34,567 lines read; writing the listings
// A file opened again (another procedure of a procedure file) counts again.
#include "appxref/analysis_progress.h"

#include <string>

#include "common/progress.h"

namespace {

std::string counts_text(const AppxrefRun* run) {
  const AnalysisCounts& c = run->counts;
  return "appxref: " + progress_count(c.files_opened) +
         (c.files_opened == 1 ? " command file opened, " : " command files opened, ") +
         progress_count(c.lines_read) + (c.lines_read == 1 ? " line read" : " lines read");
}

void show_reading(AppxrefRun* run) {
  std::string text = counts_text(run);
  if (run->files.depth > 0) text += "; reading " + run->files.frames[run->files.depth - 1].display_name;
  progress_show(run->options.progress, text);
}

}  // namespace

void progress_file_opened(AppxrefRun* run) {
  if (run->options.progress == nullptr) return;
  ++run->counts.files_opened;
  if (progress_due(run->options.progress)) show_reading(run);
}

void progress_line_counted(AppxrefRun* run) {
  ++run->counts.lines_read;
  if (progress_due(run->options.progress)) show_reading(run);
}

void progress_writing_listings(AppxrefRun* run) {
  if (run->options.progress == nullptr) return;
  progress_show(run->options.progress, counts_text(run) + "; writing the listings");
}

void progress_end(AppxrefRun* run) { progress_clear(run->options.progress); }
