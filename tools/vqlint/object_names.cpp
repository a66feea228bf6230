// tools/vqlint/object_names.cpp: name keys and unresolved names.
#include "tools/vqlint/object_names.h"

// Builds comparable keys from names and spots names that cannot be looked up; only a to z are
// changed, so other bytes pass through in any locale.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string name_key(std::string_view name, bool case_sensitive) {
  // Cutting comes before trimming: "ORDER   X" becomes "ORDER   ", then "ORDER".
  std::string key(name.substr(0, kObjectNameChars));
  size_t end = key.find('\0');
  if (end != std::string::npos) key.resize(end);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return case_sensitive ? key : upper(key);
}

bool is_unresolved_name(std::string_view name) {
  return name.empty() || name[0] == '.' || name.find_first_of("*?%&") != std::string_view::npos;
}
