// appxref/run_state.h: the record of one appxref run's parts: its options, its message catalogue,
// the settings the analysis reads by, the start, the application model the analysis returns
// (analysis/application_model.h), and the listings being written from it.
// Each part's state is its own module's; this record only holds them, so that a test or a fuzz
// target can run the program twice in one process. A run starts from a fresh record (reset_run).
// Guarantees:
//   1. reset_run closes every file the run opened and frees every message, then leaves the record
//      as a new AppxrefRun has it (options are kept); the destructor does the same.
//   2. fatal() ends the run at once by throwing AppxrefFatal, which run_appxref turns into the
//      exit code after flushing and closing the open files.
#ifndef VESPRA_APPXREF_RUN_STATE_H
#define VESPRA_APPXREF_RUN_STATE_H

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/application_model.h"
#include "analysis/progress.h"
#include "analysis/settings.h"
#include "appxref/cross_reference.h"
#include "common/messages.h"
#include "common/progress.h"
#include "common/run_frame.h"
#include "common/text_file.h"

constexpr int kMessageSlots = 50;
constexpr size_t kDirPrefixMax = 79;

struct AppxrefFatal {
  int code;
  std::string cause;  // in a person's words, for the line on standard error; "" for the code's own
};
// Ends the run with the exit code (and its cause).
[[noreturn]] void fatal(int code, std::string cause = "");

// Settings of a run that are not arguments; a real run keeps the defaults.
struct AppxrefOptions {
  RunClock clock;                 // the run date; tests fix its time
  int64_t read_budget = kDefaultReadBudget;
  ProgressLine* progress = nullptr;  // shows how far the analysis is (analysis/progress.h)
};

// The listings' own arguments.
struct ListingArguments {
  int8_t xref_width = 0;          // line width of the cross-reference
  std::string output_name;        // the main output file
};

// The start as the headings show it.
struct StartInfo {
  StartCommand command;           // the procedure (procedure form) and the start file as given
  std::string start_command;      // "RUN x" or "RUN x IN y"
  std::string start_path;         // DirPrefix + start file, after map_extension
  std::string file_date_text;     // " MM/DD/YY  HH:MMam" of the start file; empty when unknown
  int64_t file_size = 0;
  std::string run_date_text;      // "MM/DD/YY"
};

struct AppxrefRun {
  AppxrefOptions options;
  std::vector<char*> message_slots = std::vector<char*>(kMessageSlots, nullptr);
  MessageCatalogue messages{nullptr, 0};
  ListingArguments listing;
  AnalysisSettings settings;      // DirPrefix, the listings wanted, "TAVO.CFG", the error labels
  StartInfo start;
  AnalysisProgress progress;
  ApplicationModel model;
  std::vector<XrefRecord> xref_records;  // as listed in the cross-reference
  bool xref_non_empty = false;
  TextFile error_list;            // "errlist.txt"
  TextFile output;                // the main output file
  TextFile xref_out;              // "xrefout.txt"
  std::string failure;            // why the run ended with a failing code ("" for the code's own)

  AppxrefRun();
  ~AppxrefRun();
  AppxrefRun(const AppxrefRun&) = delete;
  AppxrefRun& operator=(const AppxrefRun&) = delete;
};

// Closes the run's files, frees its messages and starts it afresh (options are kept).
void reset_run(AppxrefRun* run);
// Flushes and closes every listing the run has open.
void close_run_files(AppxrefRun* run);
// Message k of the catalogue, "" when the file had no such line.
const char* message(const AppxrefRun* run, int slot);

#endif  // VESPRA_APPXREF_RUN_STATE_H
