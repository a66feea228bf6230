// fuzz/srclist_fuzz.cpp: the source lister on a file of arbitrary bytes, listed to a file.
// Input (fuzz/program_inputs.h): the control byte, the listed file's name up to a NUL, then the
// file's bytes.
//   control bit 0  heading argument "1" (the heading block first), else "0"
// The name becomes a host file name in the work directory (separators, colons (a drive) and NULs
// taken out; empty, "." and ".." become "SRC.TXT"; at most 200 bytes). The lister runs in this
// process with a fixed run date as  srclist NAME LISTING.OUT HEADING.
// Checked: every run lists the whole file (exit code 0: the file and the destination are always
// there and no key can stop it); nothing crashes, hangs, leaks or reads out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_databases.h"
#include "fuzz/program_inputs.h"
#include "srclist/srclist.h"

namespace {

constexpr PlatTime kRunTime = {1994, 3, 9, 13, 5, 0, 0, 0};

std::string host_name(const std::string& text) {
  std::string name;
  for (char c : text)
    if (c != '/' && c != '\\' && c != ':' && c != '\0' && name.size() < 200) name += c;
  if (name.empty() || name == "." || name == ".." || name == "LISTING.OUT") name = "SRC.TXT";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_work_dir("srclist-fuzz", {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProgramInput in;
  if (!split_program_input(data, size, &in)) return 0;
  const std::string name = host_name(in.text);
  if (!write_host_file(name, in.rest, in.rest_size)) std::abort();

  const char* argv[] = {"srclist", name.c_str(), "LISTING.OUT", (in.control & 1) ? "1" : "0"};
  SrclistRun run;
  run.clock.fixed = kRunTime;
  const int code = run_srclist(4, argv, &run);
  if (code != kSrclistOk) {
    std::fprintf(stderr, "srclist ended with %d listing a file that is there\n", code);
    std::abort();
  }
  std::error_code ignored;
  std::filesystem::remove(name, ignored);
  return 0;
}
