// appxref/run_state.cpp: creating, resetting and closing the state of one analysis.
#include "appxref/run_state.h"

#include "appxref/call_tree.h"
#include "common/run_frame.h"

void fatal(int code) { throw AppxrefFatal{code}; }

AppxrefRun::AppxrefRun() { reset_run(this); }

AppxrefRun::~AppxrefRun() {
  close_run_files(this);
  FreeMessages(&messages);
}

void close_run_files(AppxrefRun* run) {
  for (FileFrame& frame : run->files.frames) reader_close(&frame.stream);
  text_file_close(&run->error_list);
  text_file_close(&run->output);
  text_file_close(&run->xref_out);
}

void reset_run(AppxrefRun* run) {
  close_run_files(run);
  FreeMessages(&run->messages);
  run->message_slots.assign(kMessageSlots, nullptr);
  run->messages = MessageCatalogue{run->message_slots.data(), kMessageSlots};
  run->config = AppxrefConfig{};
  run->start = StartInfo{};
  run->exit_status = 0;
  run->lexer = LexerState{};
  for (FileFrame& frame : run->files.frames) frame = FileFrame{};
  run->files.depth = 0;
  run->files.chars_read = 0;
  run->files.parsing_started = false;
  run->files.eof_pending = false;
  run->counts = AnalysisCounts{};
  init_call_tree(&run->tree);
  run->errors = ErrorListState{};
  run->actions = ActionContext{};
  run->xref_records.clear();
  run->commands.clear();
  run->xref_non_empty = false;
  run->error_list = TextFile{};
  run->output = TextFile{};
  run->xref_out = TextFile{};
}

const char* message(const AppxrefRun* run, int slot) {
  return catalogue_message(run->messages, slot);
}
