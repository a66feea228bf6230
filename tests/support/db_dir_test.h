// tests/support/db_dir_test.h: the base fixture of tests that work with database files.
// Every test gets a fresh temporary directory (removed afterwards) and a started library; the
// helpers name the files of a database built there and read or write whole files.
#ifndef VESPRA_TESTS_SUPPORT_DB_DIR_TEST_H
#define VESPRA_TESTS_SUPPORT_DB_DIR_TEST_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "platform/platform.h"

class DbDirTest : public ::testing::Test {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/vqtest-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Vqstart();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The host path of database `name` without digit and extension, and of its file `digit`.
  std::string base(const std::string& name) const { return dir_ + "/" + name; }
  std::string file(const std::string& name, int digit, int kind = 1) const {
    return base(name) + std::to_string(digit) + (kind == 2 ? ".vqs" : ".vqf");
  }

  static int16_t status() {
    int16_t code = 0;
    Vqstatus(&code);
    return code;
  }

  // There is no close for a whole database: a test that opens the same files again in a mode
  // that would conflict closes the earlier handle's files itself.
  static void close_files(DbHandle* db) {
    for (int32_t* h : {&db->file1, &db->file2, &db->file3}) {
      if (*h >= 0) plat_close(*h);
      *h = -1;
    }
  }

  static std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::string dir_;
};

#endif  // VESPRA_TESTS_SUPPORT_DB_DIR_TEST_H
