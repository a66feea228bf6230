// namelist/main.cpp: the namelist program, run from the command line or by the menu program.
//   namelist DATABASE FORMS|REPORTS PASSWORD
// Everything is in namelist_lib; the exit code is the run's result (603 arrives as its low byte).
#include "namelist/namelist.h"

int main(int argc, char** argv) {
  NamelistRun run;
  return namelist_main(argc, argv, &run);
}
