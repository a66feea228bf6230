// tools/lstview/lstview_run.h: the lstview program: read the listings, render them, write the
// result. The listings and programs that made them are never changed; lstview only reads them.
// --application: a file that is a vqlint JSON report gives the page's findings, and a file
// without any heading (a command file as it is) is shown as a source listing of that file.
// Exit codes: 0 the rendering was written; 1 a listing cannot be read (missing, unreadable, or
// larger than 256 MiB); 2 a wrong command line; 3 the output cannot be written. Every failure
// says what and why in one line on standard error, beginning "lstview: ".
// Guarantees:
//   1. Any bytes in a listing give a rendering: bad layout codes and stray control bytes are
//      shown as text, never a failure.
//   2. Nothing is written to the output file unless every listing was read.
#ifndef VESPRA_TOOLS_LSTVIEW_LSTVIEW_RUN_H
#define VESPRA_TOOLS_LSTVIEW_LSTVIEW_RUN_H

#include <string>
#include <vector>

#include "tools/lstview/findings_report.h"
#include "tools/lstview/listing.h"
#include "tools/lstview/lstview_args.h"

constexpr int kLstviewOk = 0;
constexpr int kLstviewCannotRead = 1;
constexpr int kLstviewBadArgs = 2;
constexpr int kLstviewCannotWrite = 3;

constexpr long long kMaxListingBytes = 256LL * 1024 * 1024;

struct LstviewRun {
  std::vector<Listing> listings;
  std::vector<FindingsReport> reports;  // --application: the vqlint reports among the files
  std::string diagram;  // the <svg> element of --diagram, or ""
  std::string rendered;
  std::string error;  // the failure's line for standard error, without "lstview: "
};

// Runs lstview on parsed arguments; on failure run->error says why.
int run_lstview(const LstviewArgs& args, LstviewRun* run);

// The program entry: parses argv, runs, reports a failure on standard error.
int lstview_main(int argc, const char* const* argv);

// Reads a whole listing file ("-": standard input). False with a reason in *why.
bool read_listing_file(const std::string& name, std::string* bytes, std::string* why);

#endif  // VESPRA_TOOLS_LSTVIEW_LSTVIEW_RUN_H
