// tests/storage/storage_dir.h: a fresh temporary directory per storage test, databases built in it
// with vqbuild, and helpers that patch single bytes of their files.
#ifndef VESPRA_TESTS_STORAGE_STORAGE_DIR_H
#define VESPRA_TESTS_STORAGE_STORAGE_DIR_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "platform/platform.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

using namespace dblib;

class StorageDirTest : public DbDirTest {
 protected:
  void build(const std::string& description, const std::string& name) {
    std::string error;
    ASSERT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
  }
  // Overwrites a little-endian 16-bit word at a byte offset of a file.
  static void poke16(const std::string& path, size_t offset, int value) {
    std::vector<uint8_t> bytes = read_bytes(path);
    ASSERT_LE(offset + 2, bytes.size());
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    write_bytes(path, bytes);
  }
  static int peek16(const std::string& path, size_t offset) {
    std::vector<uint8_t> bytes = read_bytes(path);
    if (offset + 2 > bytes.size()) return -99999;
    return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  }
};

#endif  // VESPRA_TESTS_STORAGE_STORAGE_DIR_H
