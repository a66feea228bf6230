// tests/storage/access/passwords_table_access_test.cpp: the owner-and-password model of table_access().
#include <gtest/gtest.h>

#include "dblib/storage/access/access.h"
#include "dblib/storage/access/passwords.h"

using namespace dblib;

namespace {

struct AccessCase {
  const char* what;
  const char* user;
  const char* owner;
  const char* read_password;
  const char* modify_password;
  int level;
};

const AccessCase kCases[] = {
    {"no owner: everybody changes", "ANYONE  ", "NONE    ", "SECRET  ", "SECRET2 ", 1},
    {"the owner", "BOSS    ", "BOSS    ", "SECRET  ", "SECRET2 ", 1},
    {"owner compared case-blind", "boss    ", "BOSS    ", "SECRET  ", "SECRET2 ", 1},
    {"no modify password", "ANYONE  ", "BOSS    ", "SECRET  ", "NONE    ", 1},
    {"modify password given", "WRITER  ", "BOSS    ", "READER  ", "WRITER  ", 1},
    {"read password given", "READER  ", "BOSS    ", "READER  ", "WRITER  ", 0},
    {"read password case-blind", "Reader  ", "BOSS    ", "READER  ", "WRITER  ", 0},
    {"no read password", "ANYONE  ", "BOSS    ", "NONE    ", "WRITER  ", 0},
    {"no password known", "ANYONE  ", "BOSS    ", "READER  ", "WRITER  ", -1},
    {"prefix of a password is not it", "READ    ", "BOSS    ", "READER  ", "WRITER  ", -1},
};

}  // namespace

TEST(TableAccess, OwnerAndPasswordsGiveTheLevel) {
  for (const AccessCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(table_access(c.user, c.owner, c.read_password, c.modify_password), c.level);
  }
}
