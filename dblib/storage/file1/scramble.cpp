// dblib/storage/file1/scramble.cpp: the 8-byte XOR of scrambled names, with the key setting.
#include "dblib/storage/file1/scramble.h"

#include <cstring>

#include "platform/platform.h"

namespace dblib {

namespace {

constexpr uint8_t kDefaultKey[8] = {0x5D, 0x2A, 0xC7, 0x13, 0x8E, 0x64, 0xB9, 0x31};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the setting once; a value that is not sixteen hex digits leaves the default in force.
const uint8_t* load_key() {
  static uint8_t key[8];
  std::memcpy(key, kDefaultKey, 8);
  const char* text = plat_setting("SCRAMBLE_KEY");
  if (text == nullptr || std::strlen(text) != 16) return key;
  uint8_t parsed[8];
  for (int i = 0; i < 8; ++i) {
    int hi = hex_digit(text[2 * i]), lo = hex_digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return key;
    parsed[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  std::memcpy(key, parsed, 8);
  return key;
}

}  // namespace

const uint8_t* scramble_key() {
  static const uint8_t* key = load_key();
  return key;
}

void scramble_name(void* destination, const void* source) {
  const uint8_t* key = scramble_key();
  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint8_t* dst = static_cast<uint8_t*>(destination);
  for (int i = 0; i < 8; ++i) dst[i] = static_cast<uint8_t>(src[i] ^ key[i]);
}

}  // namespace dblib
