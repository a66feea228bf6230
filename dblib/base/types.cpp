// dblib/base/types.cpp: the eight value types, their names and their widths.
// A type code is signed; its absolute value names the type, so -3 is TEXT. Codes outside 1-8
// are "????" with stored and display width 0. Only TEXT depends on the declared length, and
// DATE and TIME display as wide as the current date and time pictures.
#include "dblib/base/types.h"

#include "dblib/base/settings.h"
#include "dblib/base/text.h"
#include "dblib/base/value_chars.h"

namespace dblib {

namespace {

constexpr const char* kTypeNames[9] = {"????", "INTEGER", "REAL",   "TEXT", "DATE",
                                       "TIME", "DOLLAR",  "DOUBLE", "NOTE"};

// The type a code stands for, 0 for codes outside -8..8.
int type_of_code(int type) {
  if (type < -8 || type > 8) return 0;
  return type < 0 ? -type : type;
}

}  // namespace

const char* type_name(int type) { return kTypeNames[type_of_code(type)]; }

int type_from_name(const char* name) {
  if (name == nullptr) return 0;
  for (int code = 0; code <= 8; ++code)
    if (compare_padded(name, kTypeNames[code], 3) == 0) return code;
  return 0;
}

int display_width(int type, int length) {
  switch (type_of_code(type)) {
    case kTypeInteger: case kTypeReal: return 11;
    case kTypeText: return length > 9 ? length : 9;
    case kTypeDate:
      return value_chars::bounded_length(lib_settings.date_format,
                                         static_cast<int>(sizeof lib_settings.date_format));
    case kTypeTime:
      return value_chars::bounded_length(lib_settings.time_format,
                                         static_cast<int>(sizeof lib_settings.time_format));
    case kTypeDollar: return 24;
    case kTypeDouble: return 16;
    case kTypeNote: return 9;
    default: return 0;
  }
}

}  // namespace dblib

// Reads nothing of the library's state, so it works before Vqstart() too.
const char* Vqtypename(int16_t type) { return dblib::type_name(type); }
