// fuzz/namelist_fuzz.cpp: the name-list builder on a database made of arbitrary bytes.
// Input (fuzz/program_inputs.h): the control byte, the password argument up to a NUL, then a
// database packed as in fuzz/fuzz_databases.h (always written as a kind-1 database, the only kind
// the program opens; the File 3 bit of its control byte is honoured).
//   control bits 0-1  the list kind argument: FORMS, REPORTS, "forms" in small letters, VIEWS
//           bits 2-4  when not 0: the name array's allocator fails from that growth on
// The program runs in this process, in a work directory holding its message file, as
//   namelist db KIND PASSWORD
// Checked: the exit code is one of the program's own; the database files are byte for byte what
// was written (reading never writes); nothing crashes, hangs, leaks or reads out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_databases.h"
#include "fuzz/program_inputs.h"
#include "namelist/namelist.h"

namespace {

int grows_left = 0;

void* limited_grow(void* block, size_t bytes) {
  if (grows_left-- <= 0) return nullptr;
  return std::realloc(block, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_work_dir("namelist-fuzz", {"ky_flbld.msg"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProgramInput in;
  if (!split_program_input(data, size, &in)) return 0;
  PackedFiles files = unpack_files(in.rest, in.rest_size);
  files.control &= static_cast<uint8_t>(~kPackKind2);
  if (!write_packed_files(files, "DB")) std::abort();

  const char* const kKinds[] = {"FORMS", "REPORTS", "forms", "VIEWS"};
  std::string kind = kKinds[in.control & 3];
  std::string password = in.text;
  std::string name = "db";
  char* argv[] = {const_cast<char*>("namelist"), name.data(), kind.data(), password.data(), nullptr};
  NamelistRun run;
  const int fail_from = (in.control >> 2) & 7;
  if (fail_from != 0) {
    grows_left = fail_from - 1;
    run.grow = limited_grow;
  }
  const int code = run_namelist(4, argv, &run);
  if (run.db != nullptr) discard_database(run.db);

  switch (code) {
    case kNamelistOk: case kNamelistNoOutputFile: case kNamelistNoTable:
    case kNamelistWrongPassword: case kNamelistNoStart: case kNamelistUsage:
    case kNamelistNoMemory:
      break;
    default:
      std::fprintf(stderr, "namelist ended with %d, not one of its exit codes\n", code);
      std::abort();
  }
  abort_if_files_changed(files, "DB");
  return 0;
}
