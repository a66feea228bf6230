// dblib/base/sysvars.h: the system variables "#TIME", "#DATE" and "#PI".
// sysvar_list is a singly linked list, newest first; Vqstart() rebuilds it so that it reads
// "#PI", "#DATE", "#TIME". Clock variables take the current local time of day or date each time
// their value is asked for.
#ifndef VESPRA_DBLIB_BASE_SYSVARS_H
#define VESPRA_DBLIB_BASE_SYSVARS_H

#include <cstdint>

namespace dblib {

struct SysVar {
  char name[9];
  int16_t type;
  union {
    int32_t i32;
    double f64;
    char* text;
    uint8_t bytes[8];
  } value;
  SysVar* next;
};

extern SysVar* sysvar_list;

// Empties sysvar_list (freeing its records) and adds "#TIME", "#DATE" and "#PI". Vqstart() calls it.
void reset_sysvars();

// The first variable whose name equals name under names_equal(), or null.
SysVar* find_sysvar(const char* name);
// The variable's type; *value points at its text (TEXT, NOTE; null when none) or at its 8-byte
// value, *length is the text's length or the type's display width. "#TIME" and "#DATE" are
// refreshed from the clock first. A null var gives type 0, no value and length 0.
int16_t sysvar_value(SysVar* var, const void** value, int* length);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_SYSVARS_H
