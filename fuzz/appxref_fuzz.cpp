// fuzz/appxref_fuzz.cpp: whole runs of the application analyser on arbitrary command files.
// Input: byte 0 chooses the run (bit 0 the call tree, bits 1-2 the cross-reference level 0-3,
// bit 3 the procedure form RUN main IN procs.cmd, bits 4-7 the cross-reference width 20 + 10 n);
// the rest is split at its first two NUL bytes into main.cmd, sub.cmd and procs.cmd. One
// AppxrefRun is used for every input, so state left behind by a run would show in the next.
// Every run must end with one of the analyser's exit codes; a run that completed (exit code 0 or
// 1) must leave an error list closed by its final {EB} and an output file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "appxref/driver.h"

namespace {

std::string work_dir;
std::string home_dir;  // the fuzzer's own directory, where its corpus paths are relative to

void remove_work_dir() { std::filesystem::remove_all(work_dir); }

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void set_up() {
  char tmpl[] = "/tmp/appxref_fuzz_XXXXXX";
  if (mkdtemp(tmpl) == nullptr) std::abort();
  work_dir = tmpl;
  std::atexit(remove_work_dir);
  home_dir = std::filesystem::current_path().string();
  if (chdir(work_dir.c_str()) != 0) std::abort();
  std::string messages;
  for (int k = 0; k < 26; ++k) messages += "000 message " + std::to_string(k) + "\r\n";
  write_file("ky_call.msg", messages);
  write_file("TAVO.CFG", std::string("2     CMDAPP") + std::string(162, '\0'));
  if (chdir(home_dir.c_str()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  static AppxrefRun run;
  if (!ready) {
    set_up();
    run.options.read_budget = 1 << 16;  // inputs that call themselves over and over stay quick
    ready = true;
  }
  if (size == 0) return 0;
  // The analyser works in the current directory: the work directory, for this input only.
  if (chdir(work_dir.c_str()) != 0) std::abort();
  const uint8_t mode = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string files[3];
  for (int i = 0; i < 3; ++i) {
    size_t cut = i < 2 ? rest.find('\0') : std::string::npos;
    files[i] = rest.substr(0, cut);
    rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
  }
  write_file("main.cmd", files[0]);
  write_file("sub.cmd", files[1]);
  write_file("procs.cmd", files[2]);
  std::filesystem::remove("OUT.LST");

  const std::string width = std::to_string(20 + 10 * (mode >> 4));
  const std::string tree = (mode & 1) ? "1" : "0";
  const std::string level = std::to_string((mode >> 1) & 3);
  const char* plain[] = {"appxref", width.c_str(), tree.c_str(), level.c_str(), "OUT.LST", "",
                         "main.cmd"};
  const char* procedure[] = {"appxref", width.c_str(), tree.c_str(), level.c_str(), "OUT.LST",
                             "", "main", "IN", "procs.cmd"};
  int code = (mode & 8) ? run_appxref(9, procedure, &run) : run_appxref(7, plain, &run);
  switch (code) {
    case 0: case 1: {
      std::string list = read_file("errlist.txt");
      if (list.size() < 6 || list.compare(list.size() - 6, 6, "\x11" "EB\x10\r\n") != 0) std::abort();
      if (!std::filesystem::exists("OUT.LST")) std::abort();
      break;
    }
    case 2: case 9: case 10:  // 2: completed, or the procedure file's first word has no "$"
      break;
    default:
      std::abort();
  }
  if (chdir(home_dir.c_str()) != 0) std::abort();
  return 0;
}
