// dblib/base/types.h: the eight value types, their names and their widths.
// A type code is signed; its absolute value names the type, so -3 is TEXT. Codes outside 1-8
// are "????" with stored and display width 0. Only TEXT depends on the declared length, and
// DATE and TIME display as wide as the current date and time pictures.
#ifndef VESPRA_DBLIB_BASE_TYPES_H
#define VESPRA_DBLIB_BASE_TYPES_H

#include "dblib/dblib.h"

namespace dblib {

// The type a code stands for: its absolute value (a code outside -8..8 stays outside 1-8).
inline int abs_type(int type) { return type < 0 ? -type : type; }

// TEXT and NOTE hold characters; every other type a fixed number of bytes.
inline bool is_text_type(int type) { return type == kTypeText || type == kTypeNote; }

// The name of a type code ("????" for codes outside 1-8; a negative code is its absolute value).
const char* type_name(int type);
// The code whose name agrees with name over three characters (compare_padded); 0 when none.
int type_from_name(const char* name);

// Bytes a value takes in a row: 4 for INTEGER, REAL, DATE, TIME and NOTE, 8 for DOLLAR and
// DOUBLE, the declared length rounded up to even (at least 4) for TEXT, 0 for no type.
inline int stored_width(int type, int length) {
  switch (type < -8 || type > 8 ? 0 : abs_type(type)) {
    case kTypeInteger: case kTypeReal: case kTypeDate: case kTypeTime: case kTypeNote:
      return 4;
    case kTypeText:
      return length > 4 ? length + (length & 1) : 4;
    case kTypeDollar: case kTypeDouble:
      return 8;
    default:
      return 0;
  }
}

// Bytes of a stored value that is not a text: its stored width, or the 4 bytes of the null
// pattern for a code that names no type (such a value is only ever null or 0).
inline int value_bytes(int type) {
  int width = stored_width(type, 0);
  return width > 0 ? width : 4;
}

// Characters a value takes on display.
int display_width(int type, int length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_TYPES_H
