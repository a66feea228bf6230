// srclist/main.cpp: the srclist program: srclist file [destination [heading]].
#include "srclist/srclist.h"

int main(int argc, char** argv) {
  SrclistRun run;
  return srclist_main(argc, argv, &run);
}
