// platform/settings.cpp: the layer's settings, read from the environment in this one place.
// A setting `name` is the environment variable VESPRA_<name>; nothing is cached, so a test may
// change a setting between calls.
#include <cstdlib>
#include <string>

#include "platform/platform.h"

const char* plat_setting(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  std::string var = std::string("VESPRA_") + name;
  return std::getenv(var.c_str());
}
