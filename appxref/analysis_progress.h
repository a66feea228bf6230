// appxref/analysis_progress.h: how far an analysis is, for a person watching standard error.
// With AppxrefOptions::progress set, the analysis shows on that line the command files opened,
// the lines read and the file being read, then that the listings are being written; the line is
// cleared when the run ends, however it ends. Without it nothing is counted or shown (a line end
// costs one test), so piped runs, tests and other tools see no difference. No listing changes.
#ifndef VESPRA_APPXREF_ANALYSIS_PROGRESS_H
#define VESPRA_APPXREF_ANALYSIS_PROGRESS_H

#include "appxref/run_state.h"

// A command file was opened and is now the one being read.
void progress_file_opened(AppxrefRun* run);
// A line end was read from the top command file.
void progress_line_counted(AppxrefRun* run);
inline void progress_line_read(AppxrefRun* run) {
  if (run->options.progress != nullptr) progress_line_counted(run);
}
// The analysis is over and the listings are being written.
void progress_writing_listings(AppxrefRun* run);
// The run ends: the line is removed.
void progress_end(AppxrefRun* run);

#endif  // VESPRA_APPXREF_ANALYSIS_PROGRESS_H
