// dblib/query/user.cpp: Vquser(), which makes a name the current user.
// The name becomes 8 blank-padded characters in lib_settings.user_name (and in the handle's user
// field when a handle is given); then every open database's table access is recomputed for the
// new user and the rules layer's cached rule checks are dropped, since they depend on the user.
#include "dblib/query/frame.h"

void Vquser(DbHandle* db, const char* name) {
  char user[8];
  int i = 0;
  if (name != nullptr)
    for (; i < 8 && name[i] != '\0'; ++i) user[i] = name[i];
  for (; i < 8; ++i) user[i] = ' ';
  for (i = 0; i < 8; ++i) lib_settings.user_name[i] = user[i];
  if (db != nullptr)
    for (i = 0; i < 8; ++i) db->user_name[i] = user[i];
  recompute_access_all();
  drop_rule_caches();
}
