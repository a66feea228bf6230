// tools/vqbuild/output_file.cpp: database files written from memory or streamed (see output_file.h).
// A file on disk is written through the C library with its own buffering off: the pending bytes
// are this class's buffer, handed over in large writes, so a patch of bytes still pending never
// needs a seek.
#include "tools/vqbuild/output_file.h"

#include <cerrno>
#include <cstring>

#include "tools/vqbuild/build_error.h"

namespace {

constexpr size_t kFlushBytes = size_t{1} << 20;

}  // namespace

std::string file_failure(const std::string& verb, const std::string& name, int error_number) {
  std::string text = "cannot " + verb + " " + name;
  if (error_number != 0) text += std::string(": ") + std::strerror(error_number);
  return text;
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void OutputFile::open_memory(const std::string& shown_name) {
  shown_ = shown_name;
  pending_.clear();
  written_ = 0;
}

void OutputFile::open_disk(const std::string& path, const std::string& shown_name) {
  shown_ = shown_name;
  pending_.clear();
  written_ = 0;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) fail_at(0, file_failure("create", shown_, errno));
  std::setvbuf(file_, nullptr, _IONBF, 0);
  pending_.reserve(kFlushBytes);
}

void OutputFile::append(const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  pending_.insert(pending_.end(), p, p + count);
  if (file_ != nullptr && pending_.size() >= kFlushBytes) flush();
}

void OutputFile::append_zeros(size_t count) {
  pending_.resize(pending_.size() + count, 0);
  if (file_ != nullptr && pending_.size() >= kFlushBytes) flush();
}

void OutputFile::patch(size_t offset, const void* data, size_t count) {
  if (offset >= written_) {
    std::memcpy(pending_.data() + (offset - written_), data, count);
    return;
  }
  // Bytes already on disk: written in place, then back to the end.
  errno = 0;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
      std::fwrite(data, 1, count, file_) != count || std::fseek(file_, 0, SEEK_END) != 0)
    fail_write(errno);
}

void OutputFile::flush() {
  if (pending_.empty()) return;
  errno = 0;
  if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) fail_write(errno);
  written_ += pending_.size();
  pending_.clear();
}

void OutputFile::finish() {
  if (file_ == nullptr) return;
  flush();
  FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) fail_write(errno);
}

void OutputFile::save(const std::string& path) const { write_whole_file(path, shown_, pending_); }

void OutputFile::fail_write(int error_number) const {
  fail_at(0, file_failure("write", shown_, error_number));
}

void write_whole_file(const std::string& path, const std::string& shown_name,
                      const std::vector<uint8_t>& bytes) {
  OutputFile file;
  file.open_disk(path, shown_name);
  file.append(bytes.data(), bytes.size());
  file.finish();
}
