// srclist/srclist.h: the source lister, run as a function so that a test can run it twice.
// srclist file [destination [heading]] lists one file, with an optional heading, to the screen
// (80 columns, paged), the printer or a file (132 columns), and ends with an exit code. A failing
// exit writes one line on standard error naming its cause (no file name: the usage); --help and
// --version, as the only argument, are answered on standard output.
#ifndef VESPRA_SRCLIST_SRCLIST_H
#define VESPRA_SRCLIST_SRCLIST_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/output.h"
#include "common/program_help.h"
#include "common/run_frame.h"
#include "platform/platform.h"

enum : int {
  kSrclistOk = 0,               // the whole file was listed
  kSrclistCannotOpen = 2,       // the file to list cannot be opened
  kSrclistNoMemory = 3,         // no memory for the work block
  kSrclistNoDestination = 4,    // the destination cannot be opened or is the file to list, or
                                // writing to it failed
  kSrclistStopped = 8,          // the user stopped the listing with Esc
  kSrclistNoFileName = 9,       // no file name given
};

// The state of one run. The two hooks let a test fix the run date and refuse the work block;
// they default to the system clock and malloc.
struct SrclistRun {
  ListingOutput output;
  bool heading_wanted = false;
  int width = 0;
  char* work_block = nullptr;
  int source = -1;              // platform handle of the file to list
  std::string heading_name;     // the file's name after its directory
  std::string file_date;        // " MM/DD/YY  HH:MMam"
  int64_t file_size = 0;
  std::string run_date;         // "MM/DD/YY"

  RunClock clock;
  void* (*allocate)(size_t bytes) = std::malloc;  // the block is released with std::free
  std::string failure;          // why the run failed, in a person's words ("" for the code's own)
};

// What srclist says for --help and --version, and its usage.
extern const ProgramHelp kSrclistHelp;

// The program: --help and --version, the run, and the line on standard error that names the
// cause of a failing exit. Returns the exit code.
int srclist_main(int argc, const char* const* argv, SrclistRun* run);

// Runs srclist with the program's arguments (argv[0] is the program name). Returns the exit code.
int run_srclist(int argc, const char* const* argv, SrclistRun* run);

// Whether a heading argument converts to the number 1: leading blanks and tabs, an optional
// sign, then decimal digits (anything after them is ignored).
bool heading_argument_is_one(const char* text);

#endif  // VESPRA_SRCLIST_SRCLIST_H
