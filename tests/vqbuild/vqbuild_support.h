// tests/vqbuild/vqbuild_support.h: a fresh directory per test and whole-file reads, for the
// builder's tests.
#ifndef VESPRA_TESTS_VQBUILD_VQBUILD_SUPPORT_H
#define VESPRA_TESTS_VQBUILD_VQBUILD_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// A directory of its own, removed at the end of the test.
class ScratchDir {
 public:
  // Must be constructed while a test is running: current_test_info() is null outside one. The
  // random number keeps two runs of the same test from sharing a directory.
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            (std::string("vqbuild_") + info->name() + "_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  // The error_code overload reports a failed removal through ec; the throwing one would end the
  // program if it threw from this destructor.
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // An empty name gives the directory itself with a trailing separator.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened gives an empty vector rather than an error.
inline std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Low byte first, so FF FF reads as -1; at() throws when either byte lies past the end.
inline int16_t word_at(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b.at(at) | (b.at(at + 1) << 8));
}
// Each byte is widened to uint32_t before its shift, so a top byte of 80 or more never shifts into
// the sign bit of an int.
inline int32_t long_at(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(b.at(at)) | (static_cast<uint32_t>(b.at(at + 1)) << 8) |
                              (static_cast<uint32_t>(b.at(at + 2)) << 16) |
                              (static_cast<uint32_t>(b.at(at + 3)) << 24));
}

#endif  // VESPRA_TESTS_VQBUILD_VQBUILD_SUPPORT_H
