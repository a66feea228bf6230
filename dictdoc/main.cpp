// dictdoc/main.cpp: the documenter's entry point; everything else is in dictdoc_lib.
#include "dictdoc/dictdoc.h"

int main(int argc, char** argv) { return dictdoc_main(argc, argv); }
