// dblib/base/null_value.cpp: the null value and the null text.
// A value of any type is null when its first four bytes are FF FF FF 7F (0x7FFFFFFF stored
// little-endian); setting a null writes exactly those four bytes and nothing else. A text is
// the null text when its first four characters equal null_text, blank-padded and case-blind.
#include "dblib/base/null_value.h"

#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/settings.h"
#include "dblib/base/text.h"

namespace dblib {

bool is_null_value(const void* value) {
  if (value == nullptr) return false;
  return get_le_u32(value) == kNullPattern;
}

void set_null_value(void* value) {
  if (value != nullptr) put_le32(value, kNullPattern);
}

bool is_null_text(const LibSettings& settings, const char* text) {
  if (text == nullptr) return false;
  return equal_padded(text, settings.null_text, 4);
}

bool is_null_text(const char* text) { return is_null_text(lib_settings, text); }

bool reads_as_null_text(const uint8_t* bytes, int32_t length) {
  if (length < 3 || bytes == nullptr) return false;
  char text[5] = {0, 0, 0, 0, 0};
  std::memcpy(text, bytes, static_cast<size_t>(length < 4 ? length : 4));
  return is_null_text(text);
}

}  // namespace dblib
