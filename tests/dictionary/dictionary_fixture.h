// tests/dictionary/dictionary_fixture.h: the dictionary model's test frame.
// Every test gets a temporary directory, builds its databases there with vqbuild from a
// description in the test, and opens them as the owner BOSS (so that every table is readable)
// or as another user.
#ifndef VESPRA_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H
#define VESPRA_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H

#include <string>

#include "dblib/dblib.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

class DictionaryTest : public DbDirTest {
 protected:
  // Builds database `name` from the description; returns its base name.
  std::string build(const std::string& description, const std::string& name = "T") {
    std::string error;
    EXPECT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
    return base(name);
  }

  // Builds the description and opens the database (kind 1) as `user`; null on a failure.
  DbHandle* open(const std::string& description, const char* user = "BOSS") {
    std::string db_base = build(description);
    Vqstart();
    DbHandle* db = Vqopendb(db_base.c_str(), kDbKindVqf);
    EXPECT_NE(db, nullptr) << "cannot open " << db_base;
    if (db != nullptr && user != nullptr) Vquser(db, user);
    return db;
  }
};

#endif  // VESPRA_TESTS_DICTIONARY_DICTIONARY_FIXTURE_H
