// appxref/driver.cpp: the run order of the analyser, one step a call.
#include "appxref/driver.h"

#include <new>
#include <string>

#include "appxref/actions.h"
#include "appxref/analysis_progress.h"
#include "appxref/call_tree.h"
#include "appxref/config.h"
#include "appxref/cross_reference.h"
#include "appxref/error_list.h"
#include "appxref/file_stack.h"
#include "appxref/headings.h"
#include "appxref/listings.h"
#include "common/layout_codes.h"
#include "common/run_frame.h"

namespace {

constexpr char kMessageFile[] = "ky_call.msg";
constexpr char kErrorListFile[] = "errlist.txt";
constexpr char kXrefFile[] = "xrefout.txt";
constexpr int kPlainArgs = 7;
constexpr int kProcedureArgs = 9;

bool is_procedure_form(int argc, const char* const* argv) {
  return argc == kProcedureArgs && equal_ci(argv[7], "IN");
}

bool arguments_acceptable(int argc, const char* const* argv) {
  if (argc < kPlainArgs) return false;
  return argc != kProcedureArgs || is_procedure_form(argc, argv);
}

void load_catalogue(AppxrefRun* run) {  // 1
  int16_t result = LoadMessages(kMessageFile, &run->messages);
  if (result != kLoadMessagesOk) fatal(result);
}

void read_arguments(const char* const* argv, AppxrefRun* run) {  // 2
  AppxrefConfig* config = &run->config;
  run->exit_status = 0;
  config->xref_width = low_byte(convert_number(argv[1]));
  config->call_tree_wanted = convert_number(argv[2]) == 1;
  config->xref_level = convert_number(argv[3]);
  config->output_name = argv[4];
  config->dir_prefix = std::string(argv[5]).substr(0, kDirPrefixMax);
}

void read_configuration(AppxrefRun* run) {  // 3
  if (!read_config_file(&run->config)) fatal(8);
}

// The start command, the start path and the rule for the first word, from the procedure (in the
// procedure form) and the start file as given.
void set_start(AppxrefRun* run, const std::optional<std::string>& procedure,
               const std::string& file) {
  StartInfo* start = &run->start;
  start->procedure_form = procedure.has_value();
  start->file_argument = file;
  if (start->procedure_form) {
    start->procedure = *procedure;
    start->start_command = "RUN " + start->procedure + " IN " + start->file_argument;
    run->lexer.first_token_rule = FirstTokenRule::kDollarRequired;
  } else {
    start->start_command = "RUN " + start->file_argument;
    run->lexer.first_token_rule = FirstTokenRule::kDollarForbidden;
  }
  if (start->start_command.size() > kStartCommandMax) start->start_command.resize(kStartCommandMax);
  start->start_path = run->config.dir_prefix + start->file_argument;
}

void build_start(int argc, const char* const* argv, AppxrefRun* run) {  // 4
  if (is_procedure_form(argc, argv)) set_start(run, std::string(argv[6]), argv[8]);
  else set_start(run, std::nullopt, argv[6]);
}

void add_start_node(AppxrefRun* run) {  // 5
  StartInfo* start = &run->start;
  std::optional<std::string> procedure;
  if (start->procedure_form) procedure = start->procedure;
  std::string file = start->start_path;
  add_call_child(run, procedure, &file, kKindStart, start->start_command, 0, 1, "~~~~");
}

void open_error_list(AppxrefRun* run) {  // 6
  if (!text_file_create(&run->error_list, kErrorListFile)) fatal(4);
}

// The file date text and size of the start file, and the run date.
void take_dates(AppxrefRun* run) {
  StartInfo* start = &run->start;
  PlatFileStatus status;
  if (plat_file_status(start->start_path.c_str(), &status) && !status.is_directory) {
    start->file_date_text = file_date_text(status.modified);
    start->file_size = status.size;
  } else {
    start->file_date_text.clear();
    start->file_size = 0;
  }
  start->run_date_text = run_date_text(run_time(run->options.clock));
}

void describe_start_file(AppxrefRun* run) {  // 7
  map_extension(&run->config, &run->start.start_path);
  take_dates(run);
}

void write_error_list_heading(AppxrefRun* run) {  // 8
  text_file_put(&run->error_list, error_list_heading(run));
  run->errors.errors_written = false;
}

void open_start_file(AppxrefRun* run) {  // 9
  std::optional<std::string> procedure;
  if (run->start.procedure_form) procedure = run->start.procedure;
  std::string file = run->start.file_argument;
  if (open_command_file(run, procedure, &file) != kOpenOk) fatal(9);
}

void analyse(AppxrefRun* run) {  // 10
  run->files.parsing_started = true;
  for (;;) {
    int64_t tokens_before = run->actions.tokens_read;
    int result = parse(run);
    // A syntax error still waiting for its statement's end when the input ran out is written now.
    flush_pending_error(run);
    if (result == 0) return;
    // A parse that gave up without reading a token would give up again at the same place.
    if (run->actions.tokens_read == tokens_before) return;
  }
}

void open_output_file(AppxrefRun* run) {  // 11
  progress_writing_listings(run);
  if (!text_file_append(&run->output, run->config.output_name.c_str())) fatal(4);
  take_dates(run);
}

void write_call_tree_section(AppxrefRun* run) {  // 13
  text_file_put(&run->output, call_tree_heading(run));
  if (text_file_failed(&run->output)) fatal(4);
  write_call_tree(run);
}

void write_cross_reference_section(AppxrefRun* run) {  // 14
  if (!text_file_create(&run->xref_out, kXrefFile)) fatal(4);
  text_file_put(&run->xref_out, cross_reference_heading(run));
  if (text_file_failed(&run->xref_out)) fatal(4);
  write_cross_reference(run);
}

void close_listings(AppxrefRun* run) {  // 15
  text_file_put(&run->error_list, std::string(layout_code(LayoutCode::kEB)) + "\n");
  bool error_list_ok = text_file_close(&run->error_list);
  bool xref_ok = text_file_close(&run->xref_out);
  if (!error_list_ok || !xref_ok) fatal(4);
}

void append_listings(AppxrefRun* run) {  // 16
  if (run->xref_non_empty) append_file(&run->output, kXrefFile);
  if (run->errors.errors_written) append_file(&run->output, kErrorListFile);
}

int finish_run(AppxrefRun* run) {  // 17
  progress_end(run);
  if (!text_file_close(&run->output)) fatal(4);
  return run->exit_status;
}

}  // namespace

int analyse_application(AppxrefRun* run, const std::optional<std::string>& procedure,
                        const std::string& start_file) {
  try {
    set_start(run, procedure, start_file);                    // 4
    add_start_node(run);                                      // 5
    open_start_file(run);                                     // 9
    analyse(run);                                             // 10
    close_run_files(run);
    return 0;
  } catch (const AppxrefFatal& stop) {
    close_run_files(run);
    return stop.code;
  } catch (const std::bad_alloc&) {
    close_run_files(run);
    return 3;
  }
}

int run_appxref(int argc, const char* const* argv, AppxrefRun* run) {
  reset_run(run);
  if (!arguments_acceptable(argc, argv)) return 999;
  try {
    load_catalogue(run);                                      // 1
    read_arguments(argv, run);                                // 2
    read_configuration(run);                                  // 3
    build_start(argc, argv, run);                             // 4
    add_start_node(run);                                      // 5
    open_error_list(run);                                     // 6
    describe_start_file(run);                                 // 7
    write_error_list_heading(run);                            // 8
    open_start_file(run);                                     // 9
    analyse(run);                                             // 10
    open_output_file(run);                                    // 11
    write_file_list(run);                                     // 12
    if (run->config.call_tree_wanted) write_call_tree_section(run);  // 13
    if (run->config.xref_level != 0) write_cross_reference_section(run);  // 14
    close_listings(run);                                      // 15
    append_listings(run);                                     // 16
    return finish_run(run);                                   // 17
  } catch (const AppxrefFatal& stop) {
    progress_end(run);
    close_run_files(run);
    return stop.code;
  } catch (const std::bad_alloc&) {
    progress_end(run);
    close_run_files(run);
    return 3;
  }
}
