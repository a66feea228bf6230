// common/anchor_names.cpp: ASCII names and dictionary anchors.
#include "common/anchor_names.h"

std::string ascii_name(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      out += ch;
    } else {
      out += '_';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

std::string dictionary_anchor(std::string_view name) { return "dict-" + ascii_name(name); }
