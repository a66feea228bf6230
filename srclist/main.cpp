// srclist/main.cpp: the srclist program: srclist file [destination [heading]].
#include "srclist/srclist.h"

int main(int argc, char** argv) {
  SrclistRun run;
  return run_srclist(argc, argv, &run);
}
