// tools/vqbuild/input_file.cpp: files a build reads (see input_file.h).
#include "tools/vqbuild/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

FILE* open_regular_file(const std::string& path, std::string* why) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::directory) {
    *why = std::strerror(EISDIR);
    return nullptr;
  }
  if (status.type() != std::filesystem::file_type::not_found && status.type() != std::filesystem::file_type::regular &&
      !ec) {
    *why = "not a regular file";
    return nullptr;
  }
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) *why = std::strerror(errno != 0 ? errno : ENOENT);
  return file;
}

bool read_regular_file(const std::string& path, std::string* text, std::string* why) {
  FILE* file = open_regular_file(path, why);
  if (file == nullptr) return false;
  text->clear();
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int error_number = errno;
  std::fclose(file);
  if (failed) *why = std::strerror(error_number != 0 ? error_number : EIO);
  return !failed;
}
