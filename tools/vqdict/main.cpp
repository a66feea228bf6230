// tools/vqdict/main.cpp: the vqdict program; everything it does is in vqdict_lib.
#include "tools/vqdict/vqdict.h"

int main(int argc, char** argv) { return vqdict_main(argc, argv); }
