// dblib/base/text_to_value.cpp: a text into the stored form of a value type.
// The first 30 characters of the text, trailing blanks dropped, decide whether the value is
// null (nothing left, or the null text) and are what numbers, dates, times and amounts are read
// from; TEXT and NOTE copy the whole text within the declared length. Dates and times are
// packed for a kind-2 database and day numbers and seconds for any other kind.
// Guarantees:
//   1. lib_status ends as 0 on success, 100 on a failure, and -1 for a REAL out of range.
//   2. A failure writes nothing into the output area.
//   3. Nothing is written beyond the type's stored width; for TEXT the declared length, for NOTE
//      the trimmed text (a null always takes exactly 4 bytes).
#include "dblib/base/text_to_value.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "dblib/base/byte_order.h"
#include "dblib/base/dates.h"
#include "dblib/base/dollar.h"
#include "dblib/base/null_value.h"
#include "dblib/base/number_text.h"
#include "dblib/base/settings.h"
#include "dblib/base/status.h"
#include "dblib/base/text.h"
#include "dblib/base/times.h"
#include "dblib/base/value_chars.h"

namespace dblib {

namespace {

using value_chars::is_blank;
using value_chars::is_digit;

constexpr int kWorkText = 30;
// Results, and with them the statuses left: 100 for a text that is no value of its type, and -1
// (the code that also means end of data) for a REAL out of range.
constexpr int kErrFormat = kStatusInvalidFormat;
constexpr int kErrRealRange = -1;
constexpr double kRealLargest = 1e38, kRealSmallest = 1e-38;

int fail(int status, int result) {
  set_status(static_cast<int16_t>(status));
  return result;
}

// The null test looks at the text as if a short one were filled with the pad character.
bool work_text_is_null(const LibSettings& settings, const char* work, int len) {
  char probe[5];
  const char pad = static_cast<char>(settings.special_chars[0]);
  for (int i = 0; i < 4; ++i) probe[i] = i < len ? work[i] : pad;
  probe[4] = '\0';
  return is_null_text(settings, probe);
}

// INTEGER: digits and blanks with at most one sign anywhere; read from the first non-blank as
// an optional sign and the digits up to the first other character. A value beyond 32 bits is
// refused rather than wrapped.
int integer_value(const char* work, int len, void* out) {
  int signs = 0;
  for (int i = 0; i < len; ++i) {
    char c = work[i];
    if (c == '+' || c == '-') ++signs;
    else if (!is_digit(c) && !is_blank(c)) return fail(kErrFormat, kErrFormat);
  }
  if (signs > 1) return fail(kErrFormat, kErrFormat);
  int i = 0;
  while (i < len && is_blank(work[i])) ++i;
  bool negative = false;
  if (i < len && (work[i] == '+' || work[i] == '-')) negative = work[i++] == '-';
  int64_t value = 0;
  for (; i < len && is_digit(work[i]); ++i) {
    value = value * 10 + (work[i] - '0');
    if (value > int64_t{1} << 31) return fail(kErrFormat, kErrFormat);
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return fail(kErrFormat, kErrFormat);
  put_le32(out, static_cast<uint32_t>(static_cast<int32_t>(value)));
  return 0;
}

int real_value(const LibSettings& settings, const char* work, int len, void* out, bool single) {
  double value = 0.0;
  int read = read_number_text(settings, work, len, &value);
  if (read == kNumberMalformed) return fail(kErrFormat, kErrFormat);
  if (single) {
    if (read != kNumberOk) return fail(kErrRealRange, kErrRealRange);
    double magnitude = value < 0 ? -value : value;
    if (value != 0.0 && (magnitude > kRealLargest || magnitude < kRealSmallest))
      return fail(kErrRealRange, kErrRealRange);
    put_le32(out, std::bit_cast<uint32_t>(static_cast<float>(value)));
    return 0;
  }
  if (read == kNumberTooLarge) return fail(kErrFormat, kErrFormat);
  if (read == kNumberTooSmall) value = 0.0;
  put_le64(out, std::bit_cast<uint64_t>(value));
  return 0;
}

// TEXT is blank-padded to the declared length; NOTE keeps only the trimmed text.
int text_value(const char* text, void* out, int type, int* length) {
  int declared = *length > 0 ? *length : 0;
  int n = trimmed_length(text, value_chars::bounded_length(text, declared));
  char* dst = static_cast<char*>(out);
  std::memcpy(dst, text, static_cast<size_t>(n));
  if (type == kTypeText) {
    std::memset(dst + n, ' ', static_cast<size_t>(declared - n));
  } else {
    *length = n;
  }
  return 0;
}

}  // namespace

int text_to_value(const LibSettings& settings, int kind, const char* text, void* out, int type,
                  int* length) {
  set_status(kStatusOk);
  if (out == nullptr || length == nullptr) return fail(kErrFormat, kErrFormat);
  if (text == nullptr) text = "";

  char work[kWorkText + 1];
  int take = *length < kWorkText ? *length : kWorkText;
  int len = trimmed_length(text, value_chars::bounded_length(text, take));
  std::memcpy(work, text, static_cast<size_t>(len));
  work[len] = '\0';

  if (len == 0 || work_text_is_null(settings, work, len)) {
    set_null_value(out);
    return 0;
  }

  if (type < -8 || type > 8) type = 0;
  if (type < 0) type = -type;
  int err = 0;
  switch (type) {
    case kTypeInteger:
      return integer_value(work, len, out);
    case kTypeReal:
      return real_value(settings, work, len, out, true);
    case kTypeDouble:
      return real_value(settings, work, len, out, false);
    case kTypeText:
    case kTypeNote:
      return text_value(text, out, type, length);
    case kTypeDate:
      if (kind == kDbKindVqs) {
        uint8_t packed[4];
        if (parse_packed_date(settings, work, len, packed) != 1) return fail(kErrFormat, 1);
        std::memcpy(out, packed, sizeof packed);
      } else {
        int32_t day = 0;
        if ((err = parse_date(settings, work, len, &day)) != 0) return fail(kErrFormat, err);
        put_le32(out, static_cast<uint32_t>(day));
      }
      return 0;
    case kTypeTime:
      if (kind == kDbKindVqs) {
        uint8_t packed[4];
        if ((err = parse_packed_time(work, len, packed)) != 0) return fail(kErrFormat, err);
        std::memcpy(out, packed, sizeof packed);
      } else {
        int32_t seconds = 0;
        if ((err = parse_time(settings, work, len, &seconds)) != 0) return fail(kErrFormat, err);
        put_le32(out, static_cast<uint32_t>(seconds));
      }
      return 0;
    case kTypeDollar: {
      int16_t groups[4];
      if ((err = parse_dollar(work, len, groups)) != 0) return fail(kErrFormat, err);
      for (int g = 0; g < 4; ++g)
        put_le16(static_cast<char*>(out) + 2 * g, static_cast<uint16_t>(groups[g]));
      return 0;
    }
    default:
      put_le32(out, 0);
      return 0;
  }
}

int text_to_value(int kind, const char* text, void* out, int type, int* length) {
  return text_to_value(lib_settings, kind, text, out, type, length);
}

}  // namespace dblib
