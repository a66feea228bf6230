// tools/vqbuild/output_file.cpp: database files written from memory or streamed (see output_file.h).
// A file on disk goes through one CheckedOutput, which gathers the bytes in large writes, so a
// patch of bytes still pending never needs a seek; a failure is thrown as soon as it is known.
#include "tools/vqbuild/output_file.h"

#include <cstring>
#include <string_view>

#include "tools/vqbuild/build_error.h"

namespace {

// Rows and index pages go out in writes of this size.
constexpr size_t kFlushBytes = size_t{1} << 20;

}  // namespace

std::string file_failure(const std::string& verb, const std::string& name, int error_number) {
  std::string text = "cannot " + verb + " " + name;
  if (error_number != 0) text += std::string(": ") + std::strerror(error_number);
  return text;
}

OutputFile::~OutputFile() = default;

void OutputFile::open_memory(const std::string& shown_name) {
  shown_ = shown_name;
  on_disk_ = false;
  streamed_ = false;
  pending_.clear();
}

void OutputFile::open_disk(const std::string& path, const std::string& shown_name) {
  shown_ = shown_name;
  on_disk_ = true;
  streamed_ = true;
  pending_.clear();
  if (!output_create_as(&file_, path, shown_name)) fail_at(0, file_.error);
  file_.flush_bytes = kFlushBytes;
  file_.pending.reserve(kFlushBytes);
}

void OutputFile::check() const {
  if (output_failed(&file_)) fail_at(0, file_.error);
}

void OutputFile::append(const void* data, size_t count) {
  if (!on_disk_) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    pending_.insert(pending_.end(), p, p + count);
    return;
  }
  output_write(&file_, std::string_view(static_cast<const char*>(data), count));
  check();
}

void OutputFile::append_zeros(size_t count) {
  if (!on_disk_) {
    pending_.resize(pending_.size() + count, 0);
    return;
  }
  static const char kZeros[4096] = {};
  for (size_t left = count; left > 0;) {
    const size_t n = left < sizeof kZeros ? left : sizeof kZeros;
    output_write(&file_, std::string_view(kZeros, n));
    left -= n;
  }
  check();
}

void OutputFile::patch(size_t offset, const void* data, size_t count) {
  if (!on_disk_) {
    std::memcpy(pending_.data() + offset, data, count);
    return;
  }
  output_patch(&file_, offset, std::string_view(static_cast<const char*>(data), count));
  check();
}

void OutputFile::finish() {
  if (!on_disk_) return;
  on_disk_ = false;
  if (!output_close(&file_)) fail_at(0, file_.error);
}

void OutputFile::save(const std::string& path) const { write_whole_file(path, shown_, pending_); }

void write_whole_file(const std::string& path, const std::string& shown_name,
                      const std::vector<uint8_t>& bytes) {
  OutputFile file;
  file.open_disk(path, shown_name);
  file.append(bytes.data(), bytes.size());
  file.finish();
}
