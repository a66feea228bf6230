// appxref/run_state.cpp: creating, resetting and closing the record of one run.
#include "appxref/run_state.h"

void fatal(int code, std::string cause) { throw AppxrefFatal{code, std::move(cause)}; }

AppxrefRun::AppxrefRun() { reset_run(this); }

AppxrefRun::~AppxrefRun() {
  close_run_files(this);
  FreeMessages(&messages);
}

void close_run_files(AppxrefRun* run) {
  text_file_close(&run->error_list);
  text_file_close(&run->output);
  text_file_close(&run->xref_out);
}

void reset_run(AppxrefRun* run) {
  close_run_files(run);
  run->failure.clear();
  FreeMessages(&run->messages);
  run->message_slots.assign(kMessageSlots, nullptr);
  run->messages = MessageCatalogue{run->message_slots.data(), kMessageSlots};
  run->listing = ListingArguments{};
  run->settings = AnalysisSettings{};
  run->start = StartInfo{};
  run->progress = AnalysisProgress{};
  run->model = ApplicationModel{};
  run->xref_records.clear();
  run->xref_non_empty = false;
  run->error_list = TextFile{};
  run->output = TextFile{};
  run->xref_out = TextFile{};
}

const char* message(const AppxrefRun* run, int slot) {
  return catalogue_message(run->messages, slot);
}
