// tools/lstview/main.cpp: the lstview program (see lstview_run.h).
#include "tools/lstview/lstview_run.h"

int main(int argc, char** argv) { return lstview_main(argc, argv); }
