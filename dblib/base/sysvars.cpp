// dblib/base/sysvars.cpp: the system variables "#TIME", "#DATE" and "#PI".
// sysvar_list is a singly linked list, newest first; Vqstart() rebuilds it so that it reads
// "#PI", "#DATE", "#TIME". Clock variables take the current local time of day or date each time
// their value is asked for.
// Invariants:
//   1. Every record's name is NUL-terminated within its 9 bytes.
//   2. After reset_sysvars() the list holds exactly the three variables; records of an earlier
//      list are freed, so repeated start-ups do not pile up memory.
#include "dblib/base/sysvars.h"

#include <cstring>

#include "dblib/base/calendar.h"
#include "dblib/base/memory.h"
#include "dblib/base/text.h"
#include "dblib/base/types.h"
#include "dblib/dblib.h"

namespace dblib {

SysVar* sysvar_list = nullptr;

namespace {

void add_sysvar(const char* name, int16_t type) {
  SysVar* var = static_cast<SysVar*>(lib_alloc(sizeof(SysVar)));
  std::memset(var, 0, sizeof *var);
  std::strncpy(var->name, name, sizeof var->name - 1);
  var->type = type;
  var->next = sysvar_list;
  sysvar_list = var;
}

}  // namespace

void reset_sysvars() {
  while (sysvar_list != nullptr) {
    SysVar* next = sysvar_list->next;
    if ((sysvar_list->type == kTypeText || sysvar_list->type == kTypeNote) &&
        sysvar_list->value.text != nullptr)
      lib_free(sysvar_list->value.text);
    lib_free(sysvar_list);
    sysvar_list = next;
  }
  add_sysvar("#TIME", kTypeTime);
  add_sysvar("#DATE", kTypeDate);
  add_sysvar("#PI", kTypeDouble);
  sysvar_list->value.f64 = 3.14159265358979;
}

SysVar* find_sysvar(const char* name) {
  if (name == nullptr) return nullptr;
  for (SysVar* var = sysvar_list; var != nullptr; var = var->next)
    if (names_equal(var->name, name) == 0) return var;
  return nullptr;
}

int16_t sysvar_value(SysVar* var, const void** value, int* length) {
  if (var == nullptr) {
    *value = nullptr;
    *length = 0;
    return kTypeNone;
  }
  if (names_equal(var->name, "#TIME") == 0) var->value.i32 = clock_time();
  else if (names_equal(var->name, "#DATE") == 0) var->value.i32 = clock_date();
  if (var->type == kTypeText || var->type == kTypeNote) {
    *value = var->value.text;
    *length = var->value.text != nullptr ? static_cast<int>(std::strlen(var->value.text)) : 0;
  } else {
    *value = var->value.bytes;
    *length = display_width(var->type, 0);
  }
  return var->type;
}

}  // namespace dblib
