// tools/vqdoc/main.cpp: the vqdoc program (see vqdoc.h).
#include "tools/vqdoc/vqdoc.h"

int main(int argc, char** argv) { return vqdoc_main(argc, argv); }
