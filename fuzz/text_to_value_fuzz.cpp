// fuzz/text_to_value_fuzz.cpp: text_to_value() on arbitrary texts, types, lengths and settings.
// Input: byte 0 picks the kind (bit 0), whether the text ends in a NUL (bit 1) and the type code
// (the rest, -10..10 so that bad codes come too); byte 1 the declared length (-8..246, or 255 for
// the text's own length); byte 2, when odd, is followed by eight bytes of settings (decimal and
// thousands characters, the six picture positions) and the date and time pictures, each ended by
// a newline; the rest is the text.
// Checked: the text is read only within its buffer (exactly its bytes, a NUL only when asked
// for), nothing is written outside the output area (guard bytes on both sides must survive),
// a failure writes nothing, and lib_status ends as 0, 100 or -1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "dblib/base/values.h"

using namespace dblib;

namespace {

constexpr size_t kGuard = 32;
constexpr uint8_t kGuardByte = 0xA5;

// Copies a picture ended by a newline (at most max characters kept) and moves past it.
void take_picture(const uint8_t** at, const uint8_t* end, char* out, size_t max) {
  size_t n = 0;
  while (*at < end && **at != '\n') {
    if (n < max) out[n++] = static_cast<char>(**at);
    ++*at;
  }
  if (*at < end) ++*at;
  out[n] = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  Vqstart();
  const int kind = (data[0] & 1) ? kDbKindVqs : kDbKindVqf;
  const bool with_nul = (data[0] & 2) != 0;
  const int type = static_cast<int>(data[0] >> 2) % 21 - 10;
  const int length_code = data[1];
  const uint8_t* at = data + 3;
  const uint8_t* end = data + size;
  if (data[2] & 1) {
    if (end - at < 8) return 0;
    lib_settings.decimal_char = static_cast<char>(at[0]);
    lib_settings.thousands_char = static_cast<char>(at[1]);
    int16_t* positions[] = {&lib_settings.day_pos,  &lib_settings.month_pos,
                            &lib_settings.year_pos, &lib_settings.hour_pos,
                            &lib_settings.minute_pos, &lib_settings.second_pos};
    for (int i = 0; i < 6; ++i) *positions[i] = static_cast<int8_t>(at[2 + i]);
    at += 8;
    take_picture(&at, end, lib_settings.date_format, sizeof lib_settings.date_format - 1);
    take_picture(&at, end, lib_settings.time_format, sizeof lib_settings.time_format - 1);
  }
  const size_t text_bytes = static_cast<size_t>(end - at);
  int length = length_code == 255 ? static_cast<int>(text_bytes) : length_code - 8;
  // Without a NUL the text buffer is exactly the bytes the length allows.
  size_t buffer_bytes = text_bytes;
  if (!with_nul) {
    if (length <= 0 || static_cast<size_t>(length) > text_bytes) return 0;
    buffer_bytes = static_cast<size_t>(length);
  }
  char* text = static_cast<char*>(std::malloc(buffer_bytes + (with_nul ? 1 : 0) + 1));
  std::memcpy(text, at, buffer_bytes);
  if (with_nul) text[buffer_bytes] = '\0';

  int area = stored_width(type, length);
  int code = type < 0 ? -type : type;
  if (code == kTypeText || code == kTypeNote) area = length;
  if (area < 4) area = 4;
  std::vector<uint8_t> out(static_cast<size_t>(area) + 2 * kGuard, kGuardByte);

  const int declared = length;
  int result = text_to_value(kind, text, out.data() + kGuard, type, &length);
  std::free(text);

  for (size_t i = 0; i < kGuard; ++i)
    if (out[i] != kGuardByte || out[kGuard + static_cast<size_t>(area) + i] != kGuardByte) {
      std::fprintf(stderr, "text_to_value wrote outside its %d-byte area\n", area);
      std::abort();
    }
  if (result != 0)
    for (int i = 0; i < area; ++i)
      if (out[kGuard + static_cast<size_t>(i)] != kGuardByte) {
        std::fprintf(stderr, "failed text_to_value wrote into its area\n");
        std::abort();
      }
  if (lib_status != 0 && lib_status != 100 && lib_status != -1) {
    std::fprintf(stderr, "text_to_value left status %d\n", lib_status);
    std::abort();
  }
  if (code == kTypeNote && result == 0 && (length < 0 || length > (declared > 0 ? declared : 0)) &&
      length != declared) {
    std::fprintf(stderr, "NOTE length %d beyond the declared %d\n", length, declared);
    std::abort();
  }
  return 0;
}
