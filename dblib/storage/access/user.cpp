// dblib/storage/access/user.cpp: Vquser(), which makes a name the current user.
// The name becomes 8 blank-padded characters in lib_settings.user_name (and in the handle's user
// field when a handle is given); then the password table of every open database is loaded again
// for the new user, so that each database's access bits describe the new user. Rules are loaded
// per cursor and never checked here, so no rule state depends on the user.
// Invariants:
//   1. A handle that is not open (closed, or never handed out) is answered with status 3 before
//      anything is read or written: neither it nor the current user changes.
//   2. A call that works ends with status 0.
#include "dblib/base/frame.h"
#include "dblib/dblib.h"
#include "dblib/storage/files/db_list.h"
#include "dblib/storage/access/passwords.h"

using namespace dblib;

void Vquser(DbHandle* db, const char* name) {
  if (refuse_before_start()) return;
  if (db != nullptr && !db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return;
  }
  char user[8];
  int i = 0;
  if (name != nullptr)
    for (; i < 8 && name[i] != '\0'; ++i) user[i] = name[i];
  for (; i < 8; ++i) user[i] = ' ';
  for (i = 0; i < 8; ++i) lib_settings.user_name[i] = user[i];
  if (db != nullptr)
    for (i = 0; i < 8; ++i) db->user_name[i] = user[i];
  for (DbListNode* node = db_list_first; node != nullptr; node = node->next) load_passwords(node->db);
  set_status(kStatusOk);
}
