// tools/vqbuild/build_error.h: the one error the builder's stages throw.
// Every stage stops at its first problem with the description line it concerns (0 when no line
// is to blame, such as a file that cannot be written); the entry points turn it into the text
// "line N: what is wrong".
#ifndef VESPRA_TOOLS_VQBUILD_BUILD_ERROR_H
#define VESPRA_TOOLS_VQBUILD_BUILD_ERROR_H

#include <string>

struct BuildError {
  int line;
  std::string what;
};

[[noreturn]] inline void fail_at(int line, const std::string& what) { throw BuildError{line, what}; }

#endif  // VESPRA_TOOLS_VQBUILD_BUILD_ERROR_H
