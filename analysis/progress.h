// analysis/progress.h: how far an analysis is, for a person watching standard error.
// With a progress record given, the analysis counts the command files opened and the lines read
// and shows them on its line with the file being read; the program shows what it does after the
// analysis with progress_counts_text(). Without one nothing is counted or shown (a line end costs
// one test), so piped runs, tests and other tools see no difference. No listing changes.
#ifndef VESPRA_ANALYSIS_PROGRESS_H
#define VESPRA_ANALYSIS_PROGRESS_H

#include <cstdint>
#include <string>

#include "analysis/file_stack.h"
#include "common/progress.h"

struct AnalysisProgress {
  ProgressLine* line = nullptr;   // where to show it (null: counted only)
  std::string program;            // the name the line begins with
  int64_t files_opened = 0;       // command files opened, the start file included
  int64_t lines_read = 0;         // line ends read from command files
};

// A command file was opened and is now the one being read.
void progress_file_opened(FileStack* files);
// A line end was read from the top command file.
void progress_line_counted(FileStack* files);
inline void progress_line_read(FileStack* files) {
  if (files->progress != nullptr) progress_line_counted(files);
}
// "appxref: 12 command files opened, 34,567 lines read".
std::string progress_counts_text(const AnalysisProgress& progress);

#endif  // VESPRA_ANALYSIS_PROGRESS_H
