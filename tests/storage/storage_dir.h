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
#include "dblib/query/frame.h"
#include "platform/platform.h"
#include "tools/vqbuild/vqbuild.h"

class StorageDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vqstorage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Vqstart();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string base(const std::string& name) const { return dir_ + "/" + name; }
  std::string file(const std::string& name, int digit, int kind = 1) const {
    return base(name) + std::to_string(digit) + (kind == 2 ? ".vqs" : ".vqf");
  }
  void build(const std::string& description, const std::string& name) {
    std::string error;
    ASSERT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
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
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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

  std::string dir_;
};

#endif  // VESPRA_TESTS_STORAGE_STORAGE_DIR_H
