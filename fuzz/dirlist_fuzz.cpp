// fuzz/dirlist_fuzz.cpp: the directory lister on a directory tree laid out from the input.
// Input (fuzz/program_inputs.h): the control byte (unused), the path argument up to a NUL, then
// entry records, each
//   flags   bit 0 a directory; bit 1 read-only; bit 2 made inside the last directory made;
//           bits 4-7 a shift of the size
//   size    16-bit little-endian, shifted left by the flags' shift (files; sparse, so cheap)
//   time    32-bit little-endian signed seconds since 1970: the entry's time of last change
//   name    up to a NUL (separators taken out, at most 64 bytes; ".", ".." and repeats skipped)
// At most 48 entries are made, under the directory T of the work directory, which is also drive
// C (VESPRA_DRIVE_C). A path with ".." or beginning with a separator is not run (it would list
// directories outside the work directory). The lister runs in this process as
//   dirlist PATH LISTING.OUT
// with a fixed free-space figure.
// Checked: the exit code is 0, 1 (empty path) or 2 (nothing matches); nothing crashes, hangs,
// leaks or reads out of bounds.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dirlist/dirlist.h"
#include "fuzz/fuzz_databases.h"
#include "fuzz/program_inputs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxEntries = 48;
constexpr size_t kMaxName = 64;

std::string tree;

int64_t fixed_free_space(const std::string&) { return 123456789; }

uint32_t get_le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

struct Made {
  std::string path;
  bool directory;
  bool read_only;
  int64_t seconds;
};

// Makes the entries; returns them (deepest last) for setting times and modes afterwards.
std::vector<Made> lay_out(const uint8_t* p, size_t size) {
  std::vector<Made> made;
  std::set<std::string> names;
  std::string last_dir = tree;
  size_t at = 0;
  while (at + 7 < size && static_cast<int>(made.size()) < kMaxEntries) {
    const uint8_t flags = p[at];
    const int64_t bytes = static_cast<int64_t>(get_le(p + at + 1, 2)) << (flags >> 4);
    const int64_t seconds = static_cast<int32_t>(get_le(p + at + 3, 4));
    at += 7;
    std::string name;
    while (at < size && p[at] != 0) {
      const char c = static_cast<char>(p[at++]);
      if (c != '/' && c != '\\' && name.size() < kMaxName) name += c;
    }
    ++at;
    if (name.empty() || name == "." || name == "..") continue;
    const std::string parent = (flags & 4) ? last_dir : tree;
    const std::string path = parent + "/" + name;
    if (!names.insert(path).second) continue;
    const bool directory = flags & 1;
    std::error_code error;
    if (directory) {
      fs::create_directory(path, error);
      if (error) continue;
      last_dir = path;
    } else {
      if (!write_host_file(path, nullptr, 0)) continue;
      fs::resize_file(path, static_cast<uintmax_t>(bytes), error);
    }
    made.push_back({path, directory, (flags & 2) != 0, seconds});
  }
  // Times and modes last (deepest first), so that making an entry changes no time set before.
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    struct timespec times[2] = {{static_cast<time_t>(it->seconds), 0}, {static_cast<time_t>(it->seconds), 0}};
    utimensat(AT_FDCWD, it->path.c_str(), times, 0);
    if (it->read_only) chmod(it->path.c_str(), it->directory ? 0555 : 0444);
  }
  return made;
}

void remove_tree(const std::vector<Made>& made) {
  for (const Made& m : made)
    if (m.read_only) chmod(m.path.c_str(), m.directory ? 0755 : 0644);
  std::error_code ignored;
  fs::remove_all(tree, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = enter_work_dir("dirlist-fuzz", {"ky_dir.msg"});
  tree = dir + "/T";
  setenv("VESPRA_DRIVE_C", tree.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProgramInput in;
  if (!split_program_input(data, size, &in)) return 0;
  const std::string& path = in.text;
  if (path.find("..") != std::string::npos) return 0;
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return 0;
  std::error_code ignored;
  fs::create_directory(tree, ignored);
  const std::vector<Made> made = lay_out(in.rest, in.rest_size);

  const char* argv[] = {"dirlist", path.c_str(), "LISTING.OUT"};
  DirlistRun run;
  run.free_space = fixed_free_space;
  const int code = run_dirlist(3, argv, &run);
  remove_tree(made);
  if (code != kDirlistOk && code != kDirlistEmptyPath && code != kDirlistNoMatch) {
    std::fprintf(stderr, "dirlist ended with %d\n", code);
    std::abort();
  }
  return 0;
}
