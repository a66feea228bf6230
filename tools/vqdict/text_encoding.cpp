// tools/vqdict/text_encoding.cpp: whether a text is the same in DOS text and in UTF-8.
#include "tools/vqdict/text_encoding.h"

bool is_plain_ascii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
