// fuzz/dictdoc_fuzz.cpp: the documenter on a database made of arbitrary bytes, every section.
// Input (fuzz/program_inputs.h): the control byte, the password argument up to a NUL, then a
// database packed as in fuzz/fuzz_databases.h (always written as a kind-1 database, the only kind
// the documenter opens; the File 3 bit of its control byte is honoured). The seeds hold every
// system table the documenter decodes (COMPCOLS, VIEWS, VIEWWHER, RULES, FORMS, REPORTS, PASSTAB).
//   control bits 0-2  the selector: 0 (all sections) to 6, 7 gives "9" (selects none)
//           bit 3     SHOWPW as fifth argument
//           bit 4     the report file already holds a line (the run appends to it)
// The documenter runs in this process, in a work directory holding dict.msg, with a fixed run
// date, as  dictdoc db REPORT.DOC SELECTOR PASSWORD [SHOWPW].
// Checked: the exit code is one of the documenter's own; the database files are byte for byte
// what was written (reading never writes); nothing crashes, hangs, leaks or reads out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dictdoc/dictdoc.h"
#include "fuzz/fuzz_databases.h"
#include "fuzz/program_inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_work_dir("dictdoc-fuzz", {"dict.msg"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProgramInput in;
  if (!split_program_input(data, size, &in)) return 0;
  PackedFiles files = unpack_files(in.rest, in.rest_size);
  files.control &= static_cast<uint8_t>(~kPackKind2);
  if (!write_packed_files(files, "DB")) std::abort();
  const char kReport[] = "REPORT.DOC";
  std::error_code ignored;
  std::filesystem::remove(kReport, ignored);
  if (in.control & 0x10) {
    const char line[] = "an earlier report\r\n";
    if (!write_host_file(kReport, reinterpret_cast<const uint8_t*>(line), sizeof line - 1)) std::abort();
  }

  const int selector = in.control & 7;
  const std::string selector_text = selector == 7 ? "9" : std::to_string(selector);
  std::vector<const char*> argv = {"dictdoc", "db", kReport, selector_text.c_str(), in.text.c_str()};
  if (in.control & 0x08) argv.push_back("SHOWPW");
  DictdocArgs args;
  int code = parse_arguments(static_cast<int>(argv.size()), argv.data(), &args);
  if (code == kExitOk) {
    PlatTime now{};
    now.year = 1994;
    now.month = 3;
    now.day = 9;
    DictdocRun run;
    run.clock.fixed = now;
    code = run_dictdoc(args, &run);
    if (run.db != nullptr) discard_database(run.db);
    free_dictdoc_run(&run);
  }
  if (code < kExitOk || code > kExitUsage) {
    std::fprintf(stderr, "dictdoc ended with %d, not one of its exit codes\n", code);
    std::abort();
  }
  abort_if_files_changed(files, "DB");
  return 0;
}
