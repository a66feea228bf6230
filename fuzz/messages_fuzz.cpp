// fuzz/messages_fuzz.cpp: LoadMessages() on arbitrary message-file bytes.
// Input: byte 0 is the catalogue's size (0-255); the rest is the file. The loaded catalogue is
// compared with a plain reading of the same bytes: line k (LF or CR LF ended) is message k less
// its four-character prefix, a line is cut to 253 characters, a line beginning with 'q' ends the
// catalogue, a last line without a line end is not stored. Slots behind the catalogue's size are
// sentinels that must survive, and every message must be shorter than 250 characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/messages.h"
#include "fuzz/fuzz_databases.h"

namespace {

std::string work_dir;
std::string file_path;

void remove_work_dir() { std::filesystem::remove_all(work_dir); }

// The messages the bytes should give for a catalogue of size slots.
std::vector<std::string> expected_messages(const uint8_t* data, size_t size, int slots) {
  std::vector<std::string> out;
  size_t at = 0;
  while (static_cast<int>(out.size()) < slots) {
    const void* lf = std::memchr(data + at, '\n', size - at);
    if (lf == nullptr) break;  // no line end: the last line is not stored
    size_t end = static_cast<size_t>(static_cast<const uint8_t*>(lf) - data);
    std::string line(reinterpret_cast<const char*>(data + at), end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<size_t>(kMessageLineMax)) line.resize(kMessageLineMax);
    if (!line.empty() && line[0] == 'q') break;
    std::string text = line.size() > 4 ? line.substr(4) : std::string();
    out.push_back(std::string(text.c_str()));  // a NUL ends the message
  }
  return out;
}

char sentinel[] = "sentinel";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_dir = make_temp_dir("messages-fuzz");
  if (work_dir.empty()) std::abort();
  std::atexit(remove_work_dir);
  file_path = work_dir + "/fuzz.msg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int slots = data[0];
  if (!write_host_file(file_path, data + 1, size - 1)) std::abort();

  constexpr int kSpare = 4;
  std::vector<char*> array(static_cast<size_t>(slots + kSpare), nullptr);
  for (int i = slots; i < slots + kSpare; ++i) array[static_cast<size_t>(i)] = sentinel;
  MessageCatalogue catalogue{array.data(), slots};
  int16_t result = LoadMessages(file_path.c_str(), &catalogue);
  if (result != kLoadMessagesOk) {
    std::fprintf(stderr, "messages_fuzz: LoadMessages returned %d\n", result);
    std::abort();
  }
  std::vector<std::string> expected = expected_messages(data + 1, size - 1, slots);
  for (int i = 0; i < slots + kSpare; ++i) {
    const char* got = array[static_cast<size_t>(i)];
    if (i >= slots) {
      if (got != sentinel) std::abort();
    } else if (static_cast<size_t>(i) < expected.size()) {
      if (got == nullptr || std::strlen(got) > 249 || expected[static_cast<size_t>(i)] != got) {
        std::fprintf(stderr, "messages_fuzz: message %d differs\n", i);
        std::abort();
      }
    } else if (got != nullptr) {
      std::fprintf(stderr, "messages_fuzz: slot %d filled behind the last line\n", i);
      std::abort();
    }
  }
  FreeMessages(&catalogue);
  return 0;
}
