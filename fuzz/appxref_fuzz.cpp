// fuzz/appxref_fuzz.cpp: whole runs of the application analyser on arbitrary command files and
// an arbitrary "TAVO.CFG".
// Input: byte 0 chooses the run (bit 0 the call tree, bits 1-2 the cross-reference level 0-3,
// bit 3 the procedure form RUN main IN procs.cmd, bits 4-7 the cross-reference width 20 + 10 n);
// byte 1 is the length n of "TAVO.CFG" (255: there is none) and its n bytes follow (the record's
// first 24 bytes are the indentation and three extension pairs); the rest is split at its first
// two NUL bytes into main.cmd, sub.cmd and procs.cmd. One AppxrefRun (with a fixed run date) is
// used for every input, and one input in eight is analysed twice, which must give the same
// listings: state left behind by a run would show.
// Every run must end with one of the analyser's exit codes (8 only when there is no "TAVO.CFG");
// a run that completed (exit code 0 or 1) must leave an error list closed by its final {EB} and an
// output file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "appxref/driver.h"
#include "fuzz/fuzz_databases.h"
#include "fuzz/program_inputs.h"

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
  work_dir = make_temp_dir("appxref-fuzz");
  if (work_dir.empty()) std::abort();
  std::atexit(remove_work_dir);
  home_dir = std::filesystem::current_path().string();
  if (chdir(work_dir.c_str()) != 0) std::abort();
  std::string messages;
  for (int k = 0; k < 26; ++k) messages += "000 message " + std::to_string(k) + "\r\n";
  write_file("ky_call.msg", messages);
  if (chdir(home_dir.c_str()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  static AppxrefRun run;
  if (!ready) {
    set_up();
    static const PlatTime kRunDate = {1994, 3, 9, 13, 5, 0, 0, 0};
    run.options.clock.fixed = kRunDate;
    run.options.read_budget = 1 << 16;  // inputs that call themselves over and over stay quick
    ready = true;
  }
  ApplicationInput input;
  if (!split_application_input(data, size, &input)) return 0;
  const uint8_t mode = input.mode;
  const bool has_config = input.has_config;
  // The analyser works in the current directory: the work directory, for this input only.
  if (chdir(work_dir.c_str()) != 0) std::abort();
  if (has_config) write_file("TAVO.CFG", input.config);
  else std::filesystem::remove("TAVO.CFG");
  for (int i = 0; i < 3; ++i) write_file(kApplicationFiles[i], input.files[i]);

  const std::string width = std::to_string(20 + 10 * (mode >> 4));
  const std::string tree = (mode & 1) ? "1" : "0";
  const std::string level = std::to_string((mode >> 1) & 3);
  const char* plain[] = {"appxref", width.c_str(), tree.c_str(), level.c_str(), "OUT.LST", "",
                         "main.cmd"};
  const char* procedure[] = {"appxref", width.c_str(), tree.c_str(), level.c_str(), "OUT.LST",
                             "", "main", "IN", "procs.cmd"};
  auto analyse = [&] {
    std::filesystem::remove("OUT.LST");
    return (mode & 8) ? run_appxref(9, procedure, &run) : run_appxref(7, plain, &run);
  };
  int code = analyse();
  // One input in eight is analysed twice: the second run must give the same exit code and the
  // same listings byte for byte, so nothing of the first run may be left in the run's state.
  if (size % 8 == 0) {
    const std::string listings[] = {read_file("OUT.LST"), read_file("errlist.txt"), read_file("xrefout.txt")};
    if (analyse() != code || read_file("OUT.LST") != listings[0] ||
        read_file("errlist.txt") != listings[1] || read_file("xrefout.txt") != listings[2]) {
      std::fprintf(stderr, "appxref: a second run of the same input gave other results\n");
      std::abort();
    }
  }
  switch (code) {
    case 0: case 1: {
      std::string list = read_file("errlist.txt");
      if (list.size() < 6 || list.compare(list.size() - 6, 6, "\x11" "EB\x10\r\n") != 0) std::abort();
      if (!std::filesystem::exists("OUT.LST")) std::abort();
      break;
    }
    case 2: case 9: case 10:  // 2: completed, or the procedure file's first word has no "$"
      break;
    case 8:
      if (has_config) std::abort();
      break;
    default:
      std::abort();
  }
  // The run's files and messages are freed now rather than at the start of the next run, so an
  // input's memory is given back before libFuzzer counts it (otherwise half the inputs look like
  // leaks and are run again to be sure).
  reset_run(&run);
  if (chdir(home_dir.c_str()) != 0) std::abort();
  return 0;
}
