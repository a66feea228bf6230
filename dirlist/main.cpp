// dirlist/main.cpp: the dirlist program: dirlist [path [destination]].
#include "dirlist/dirlist.h"

int main(int argc, char** argv) {
  DirlistRun run;
  return dirlist_main(argc, argv, &run);
}
