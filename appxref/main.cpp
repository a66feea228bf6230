// appxref/main.cpp: the application analyser's program entry (see driver.h).
#include "appxref/driver.h"

int main(int argc, char** argv) {
  AppxrefRun run;
  return run_appxref(argc, argv, &run);
}
