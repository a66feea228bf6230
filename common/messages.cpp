// common/messages.cpp: the message catalogue loader.
// Reads the file byte by byte so that CR LF and LF are handled alike on every host and an
// over-long line is cut without losing the line structure. Memory for a message is taken with
// malloc so that running out is reported as a result instead of stopping the program.
// Invariants: see common/messages.h; in addition the file is always closed before returning.
#include "common/messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

#ifndef VESPRA_DATA_DIR
#define VESPRA_DATA_DIR ""
#endif
#ifndef VESPRA_DATA_DIR_FROM_BIN
#define VESPRA_DATA_DIR_FROM_BIN ""
#endif
#ifndef VESPRA_BUILD_TREE
#define VESPRA_BUILD_TREE ""
#endif
#ifndef VESPRA_BUILD_MESSAGES
#define VESPRA_BUILD_MESSAGES ""
#endif

namespace {

constexpr int kPrefixLength = 4;

bool has_directory_part(const char* name) {
  return std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr ||
         std::strchr(name, ':') != nullptr;
}

std::FILE* open_host_file(const char* dos_name) {
  std::string host;
  if (!plat_host_path(dos_name, false, &host)) return nullptr;
  PlatFileStatus status;
  if (plat_file_status(dos_name, &status) && status.is_directory) return nullptr;  // not a file
  return std::fopen(host.c_str(), "rb");
}

void add_directory(std::vector<std::string>* dirs, const std::string& dir) {
  if (dir.empty()) return;
  for (const std::string& d : *dirs)
    if (d == dir) return;
  dirs->push_back(dir);
}

// Opens the message file: the name as given (relative names in the current directory), then,
// for a bare name, the same name in each of message_directories(). Names are found case-blind,
// as DOS finds them.
std::FILE* open_message_file(const char* file_name) {
  std::FILE* file = open_host_file(file_name);
  if (file != nullptr || has_directory_part(file_name)) return file;
  for (const std::string& dir : message_directories()) {
    const std::string path = dir + "/" + file_name;
    if ((file = open_host_file(path.c_str())) != nullptr) return file;
  }
  return nullptr;
}

enum class LineRead { kLine, kEnd };

// Reads one physical line. Keeps at most kMessageLineMax characters of it in line (NUL-terminated,
// line end removed) and skips the rest. Returns kEnd at end of file or on a read error, also when
// the file ends inside a line: such a last line has no line end and is not stored.
LineRead read_line(std::FILE* file, char* line, int* length) {
  int kept = 0;
  bool cr_pending = false;  // the last character was a CR that may belong to a CR LF line end
  for (;;) {
    int c = std::fgetc(file);
    if (c == EOF) return LineRead::kEnd;
    if (c == '\n') break;
    if (cr_pending) {  // that CR was part of the text after all
      if (kept < kMessageLineMax) line[kept++] = '\r';
    }
    cr_pending = c == '\r';
    if (cr_pending) continue;
    if (kept < kMessageLineMax) line[kept++] = static_cast<char>(c);  // the rest is dropped
  }
  line[kept] = '\0';
  *length = kept;
  return LineRead::kLine;
}

}  // namespace

std::vector<std::string> message_directories() {
  std::vector<std::string> dirs;
  if (const char* setting = plat_setting("DATA_DIR"); setting != nullptr) {
    add_directory(&dirs, setting);
    return dirs;
  }
  // The installed data directory as seen from the program's own directory (an installation
  // moved to another prefix, or installed with --prefix, still finds its files), then where the
  // build configured it.
  std::string program_dir;
  const std::string from_bin = VESPRA_DATA_DIR_FROM_BIN;
  if (!from_bin.empty() && plat_program_directory(&program_dir)) {
    const std::string beside = program_dir + "/" + from_bin;
    PlatFileStatus status;
    if (plat_file_status(beside.c_str(), &status) && status.is_directory) add_directory(&dirs, beside);
  }
  add_directory(&dirs, VESPRA_DATA_DIR);
  // A program of the build tree (its executable lies under the build directory compiled into
  // it) uses the message files of the source tree it was built from.
  if (plat_program_runs_from(VESPRA_BUILD_TREE)) add_directory(&dirs, VESPRA_BUILD_MESSAGES);
  return dirs;
}

std::string message_file_missing(const char* file_name) {
  std::string text = std::string("no ") + file_name + " in the current directory";
  if (has_directory_part(file_name)) return std::string("cannot open the message file ") + file_name;
  const std::vector<std::string> dirs = message_directories();
  for (size_t i = 0; i < dirs.size(); ++i) text += (i + 1 == dirs.size() ? " or in " : ", in ") + dirs[i];
  return text + "; run from the application directory or install the tool set";
}

int16_t LoadMessages(const char* file_name, MessageCatalogue* catalogue) {
  if (file_name == nullptr || catalogue == nullptr) return kLoadMessagesNoFile;
  std::FILE* file = open_message_file(file_name);
  if (file == nullptr) return kLoadMessagesNoFile;

  char line[kMessageLineMax + 1];
  int slot = 0;
  int length = 0;
  while (slot < catalogue->size && catalogue->slots != nullptr) {
    if (read_line(file, line, &length) == LineRead::kEnd) break;
    if (line[0] == 'q') break;
    const char* text = length > kPrefixLength ? line + kPrefixLength : "";
    size_t text_bytes = std::strlen(text) + 1;
    // The block has room for the prefix's length as well, as the line had characters.
    size_t block_bytes = length > kPrefixLength ? static_cast<size_t>(length) : text_bytes + 3;
    char* message = static_cast<char*>(std::malloc(block_bytes));
    if (message == nullptr) {
      std::fclose(file);
      return kLoadMessagesNoMemory;
    }
    std::memcpy(message, text, text_bytes);
    catalogue->slots[slot++] = message;
  }
  std::fclose(file);
  return kLoadMessagesOk;
}

void FreeMessages(MessageCatalogue* catalogue) {
  if (catalogue == nullptr || catalogue->slots == nullptr) return;
  for (int i = 0; i < catalogue->size; ++i) {
    std::free(catalogue->slots[i]);
    catalogue->slots[i] = nullptr;
  }
}
