// tools/vqbuild/main.cpp: the vqbuild program: vqbuild DESCRIPTION [BASE].
// Exit code 0 when the database was written; 1 with the message on standard error otherwise;
// 2 for a wrong command line.
#include <iostream>
#include <string>

#include "tools/vqbuild/vqbuild.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: vqbuild DESCRIPTION [BASE]\n";
    return 2;
  }
  std::string error;
  if (!vqbuild_from_file(argv[1], argc == 3 ? argv[2] : "", &error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  return 0;
}
