// tools/vqlint/main.cpp: the vqlint program (see vqlint.h).
#include "tools/vqlint/vqlint.h"

int main(int argc, char** argv) { return vqlint_main(argc, argv); }
