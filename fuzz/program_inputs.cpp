// fuzz/program_inputs.cpp: splitting and joining program inputs, and the targets' work directory.
#include "fuzz/program_inputs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fuzz/fuzz_databases.h"

namespace {

std::string work_dir;

// Runs from atexit, where an escaping exception would end the process, so both calls take an error
// code. It steps out to "/" first so that the directory being removed is not the current one.
void remove_work_dir() {
  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(work_dir, ignored);
}

}  // namespace

bool split_program_input(const uint8_t* data, size_t size, ProgramInput* out) {
  if (size < 1) return false;
  // The search starts behind the control byte, so a control byte of 0 does not end the text.
  const void* nul = std::memchr(data + 1, 0, size - 1);
  if (nul == nullptr) return false;
  // An index into data: for the bytes 5 'a' 'b' 0 9 it is 3, giving text "ab" and one byte of rest
  // at index 4.
  const size_t text_end = static_cast<size_t>(static_cast<const uint8_t*>(nul) - data);
  out->control = data[0];
  out->text.assign(reinterpret_cast<const char*>(data + 1), text_end - 1);
  // Points into the caller's buffer, so it is valid only while data is.
  out->rest = data + text_end + 1;
  out->rest_size = size - text_end - 1;
  return true;
}

// A NUL inside text would make the split end there and push the remainder into rest.
std::vector<uint8_t> join_program_input(uint8_t control, const std::string& text,
                                        const std::vector<uint8_t>& rest) {
  std::vector<uint8_t> out{control};
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

bool split_application_input(const uint8_t* data, size_t size, ApplicationInput* out) {
  if (size < 2) return false;
  out->mode = data[0];
  const size_t config_bytes = data[1];
  out->has_config = config_bytes != 255;
  if (out->has_config && size < 2 + config_bytes) return false;
  const size_t files_at = out->has_config ? 2 + config_bytes : 2;
  out->config = out->has_config ? std::string(reinterpret_cast<const char*>(data + 2), config_bytes)
                                : std::string();
  std::string rest(reinterpret_cast<const char*>(data + files_at), size - files_at);
  for (int i = 0; i < 3; ++i) {
    size_t cut = i < 2 ? rest.find('\0') : std::string::npos;
    out->files[i] = rest.substr(0, cut);
    rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
  }
  return true;
}

std::string enter_work_dir(const char* prefix, std::initializer_list<const char*> message_files) {
  work_dir = make_temp_dir(prefix);
  if (work_dir.empty()) std::abort();
  std::atexit(remove_work_dir);
  for (const char* name : message_files) {
    const std::string from = std::string(VESPRA_SOURCE_DIR) + "/common/messages/" + name;
    std::vector<uint8_t> bytes = read_host_file(from);
    // An empty message file counts as a failure, since read_host_file() also returns empty when it
    // cannot read.
    if (bytes.empty() || !write_host_file(work_dir + "/" + name, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "fuzz: cannot copy %s\n", from.c_str());
      std::abort();
    }
  }
  std::error_code error;
  std::filesystem::current_path(work_dir, error);
  if (error || std::freopen("/dev/null", "r", stdin) == nullptr ||
      std::freopen("/dev/null", "w", stdout) == nullptr)
    std::abort();
  return work_dir;
}
