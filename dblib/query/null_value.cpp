// dblib/query/null_value.cpp: the null value and the null text.
// A value of any type is null when its first four bytes are FF FF FF 7F (0x7FFFFFFF stored
// little-endian); setting a null writes exactly those four bytes and nothing else. A text is
// the null text when its first four characters equal null_text, blank-padded and case-blind.
#include <cstdint>

#include "dblib/query/frame.h"
#include "dblib/query/values.h"
#include "dblib/query/value_chars.h"

bool is_null_value(const void* value) {
  if (value == nullptr) return false;
  const uint8_t* p = static_cast<const uint8_t*>(value);
  uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return v == kNullPattern;
}

void set_null_value(void* value) {
  if (value != nullptr) value_chars::store_le32(value, kNullPattern);
}

bool is_null_text(const char* text) {
  if (text == nullptr) return false;
  return compare_padded(text, lib_settings.null_text, 4) == 0;
}
