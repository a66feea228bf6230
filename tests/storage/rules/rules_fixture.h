// tests/storage/rules/rules_fixture.h: a fresh temporary directory per test, databases built in it with
// vqbuild, snapshots of their three files for byte-for-byte comparisons, and the library's
// settings put back after every test (multi-user off, lock answers real).
#ifndef VESPRA_TESTS_RULES_RULES_FIXTURE_H
#define VESPRA_TESTS_RULES_RULES_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "dblib/base/byte_order.h"
#include "platform/platform.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

using namespace dblib;

struct DbFiles {
  std::vector<uint8_t> file[3];
};

class RulesDirTest : public DbDirTest {
 protected:
  void TearDown() override {
    plat_test_set_lock_answer(0);
    Vqstart();
    DbDirTest::TearDown();
  }

  void build(const std::string& description, const std::string& name) {
    std::string error;
    ASSERT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
  }
  static void multi_user(int on, int retries = 1) {
    Vqsettings()->multi_user = static_cast<int16_t>(on);
    Vqsettings()->lock_retries = static_cast<int16_t>(retries);
  }

  DbFiles snapshot(const std::string& name, int kind = 1) const {
    DbFiles f;
    for (int d = 0; d < 3; ++d) f.file[d] = read_bytes(file(name, d + 1, kind));
    return f;
  }
  // Offsets at which two images differ (the first few), for readable failures.
  static std::vector<size_t> differences(const std::vector<uint8_t>& a,
                                         const std::vector<uint8_t>& b) {
    std::vector<size_t> out;
    size_t n = a.size() > b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n && out.size() < 8; ++i)
      if (i >= a.size() || i >= b.size() || a[i] != b[i]) out.push_back(i);
    return out;
  }
  static void expect_same(const DbFiles& before, const DbFiles& after) {
    for (int d = 0; d < 3; ++d) {
      SCOPED_TRACE("file " + std::to_string(d + 1));
      EXPECT_EQ(before.file[d].size(), after.file[d].size());
      EXPECT_TRUE(differences(before.file[d], after.file[d]).empty());
    }
  }

  // The section 1 counter of the table at position (from 0) as File 1 holds it.
  int16_t stored_counter(const std::string& name, int position) const {
    std::vector<uint8_t> f1 = read_bytes(file(name, 1));
    int offset = get_le16(f1.data() + 2 + 2) - 1;  // section 1, one-based
    return get_le16(f1.data() + offset + 2 * position);
  }

  // A description of a database with n one-column tables T1 ... Tn.
  static std::string many_tables(int n) {
    std::string d = "database MANY kind 1\n";
    for (int i = 1; i <= n; ++i) d += "table T" + std::to_string(i) + "\n  column C" +
                                      std::to_string(i) + " integer\nend\n";
    return d;
  }

};

#endif  // VESPRA_TESTS_RULES_RULES_FIXTURE_H
