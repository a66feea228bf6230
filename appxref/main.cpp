// appxref/main.cpp: the application analyser's program entry (see driver.h). How far the
// analysis is shows on standard error when a person watches it.
#include "appxref/driver.h"
#include "common/progress.h"

int main(int argc, char** argv) {
  ProgressLine progress = progress_on_stderr();
  AppxrefRun run;
  run.options.progress = &progress;
  return appxref_main(argc, argv, &run);
}
