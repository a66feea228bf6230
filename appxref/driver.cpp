// appxref/driver.cpp: the run order of the analyser, one step a call.
// The start node (step 5) is made by the analysis when it opens the start file (step 9); nothing
// between them looks at the tree.
#include "appxref/driver.h"

#include <new>
#include <string>

#include "analysis/text_compare.h"
#include "appxref/error_list_file.h"
#include "appxref/headings.h"
#include "appxref/listings.h"
#include "common/layout_codes.h"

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
  if (result == kLoadMessagesNoFile) fatal(kAppxrefNoMessageFile);
  if (result != kLoadMessagesOk) fatal(kAppxrefNoMessageMemory);
  for (int slot = 1; slot < kErrorLabelSlots; ++slot)
    run->settings.error_labels[static_cast<size_t>(slot)] = message(run, slot);
}

void read_arguments(const char* const* argv, AppxrefRun* run) {  // 2
  run->listing.xref_width = low_byte(convert_number(argv[1]));
  run->settings.call_tree_wanted = convert_number(argv[2]) == 1;
  run->settings.xref_level = convert_number(argv[3]);
  run->listing.output_name = argv[4];
  run->settings.dir_prefix = std::string(argv[5]).substr(0, kDirPrefixMax);
}

void read_configuration(AppxrefRun* run) {  // 3
  if (!read_config_file(&run->settings)) fatal(kAppxrefNoConfiguration);
}

void build_start(int argc, const char* const* argv, AppxrefRun* run) {  // 4
  StartInfo* start = &run->start;
  if (is_procedure_form(argc, argv)) start->command = StartCommand{std::string(argv[6]), argv[8]};
  else start->command = StartCommand{std::nullopt, argv[6]};
  start->start_command = start_command_text(start->command);
  start->start_path = run->settings.dir_prefix + start->command.file;
}

void open_error_list(AppxrefRun* run) {  // 6
  if (!text_file_create(&run->error_list, kErrorListFile)) fatal(kAppxrefListingFailed);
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
  map_extension(run->settings.extension_map, &run->start.start_path);
  take_dates(run);
}

void write_error_list_heading(AppxrefRun* run) {  // 8
  text_file_put(&run->error_list, error_list_heading(run));
}

void analyse(AppxrefRun* run) {  // 5, 9, 10
  AnalysisOptions options;
  options.keep_references = false;  // the listings are written from the tree and the errors
  options.read_budget = run->options.read_budget;
  if (run->options.progress != nullptr) {
    run->progress.line = run->options.progress;
    run->progress.program = "appxref";
    options.progress = &run->progress;
  }
  options.on_error = error_list_writer(&run->error_list);
  switch (analyse_application(run->start.command, run->settings, options, &run->model)) {
    case AnalysisOutcome::kAnalysed: return;
    case AnalysisOutcome::kStartNotOpened: fatal(kAppxrefStartNotOpened);
    case AnalysisOutcome::kProcedureFileWithoutDollar: fatal(kAppxrefProcedureFileNoDollar);
    case AnalysisOutcome::kCommandFileWithDollar: fatal(kAppxrefStartFileHasDollar);
    case AnalysisOutcome::kNoMemory: fatal(kAppxrefNoMemory);
  }
}

void show_writing(AppxrefRun* run) {
  if (run->options.progress == nullptr) return;
  progress_show(run->options.progress,
                progress_counts_text(run->progress) + "; writing the listings");
}

void open_output_file(AppxrefRun* run) {  // 11
  show_writing(run);
  if (!text_file_append(&run->output, run->listing.output_name.c_str()))
    fatal(kAppxrefListingFailed);
  take_dates(run);
}

void write_call_tree_section(AppxrefRun* run) {  // 13
  text_file_put(&run->output, call_tree_heading(run));
  if (text_file_failed(&run->output)) fatal(kAppxrefListingFailed);
  write_call_tree(run);
}

void write_cross_reference_section(AppxrefRun* run) {  // 14
  if (!text_file_create(&run->xref_out, kXrefFile)) fatal(kAppxrefListingFailed);
  text_file_put(&run->xref_out, cross_reference_heading(run));
  if (text_file_failed(&run->xref_out)) fatal(kAppxrefListingFailed);
  write_cross_reference(run);
}

void close_listings(AppxrefRun* run) {  // 15
  close_error_list(&run->error_list);
  bool error_list_ok = text_file_close(&run->error_list);
  bool xref_ok = text_file_close(&run->xref_out);
  if (!error_list_ok || !xref_ok) fatal(kAppxrefListingFailed);
}

void append_listings(AppxrefRun* run) {  // 16
  if (run->xref_non_empty) append_file(&run->output, kXrefFile);
  if (run->model.errors_listed) append_file(&run->output, kErrorListFile);
}

int finish_run(AppxrefRun* run) {  // 17
  progress_clear(run->options.progress);
  if (!text_file_close(&run->output)) fatal(kAppxrefListingFailed);
  return run->model.target_status;
}

int stop_run(AppxrefRun* run, int code) {
  progress_clear(run->options.progress);
  close_run_files(run);
  return code;
}

}  // namespace

int run_appxref(int argc, const char* const* argv, AppxrefRun* run) {
  reset_run(run);
  if (!arguments_acceptable(argc, argv)) return kAppxrefUsage;
  try {
    load_catalogue(run);                                      // 1
    read_arguments(argv, run);                                // 2
    read_configuration(run);                                  // 3
    build_start(argc, argv, run);                             // 4
    open_error_list(run);                                     // 6
    describe_start_file(run);                                 // 7
    write_error_list_heading(run);                            // 8
    analyse(run);                                             // 5, 9, 10
    open_output_file(run);                                    // 11
    write_file_list(run);                                     // 12
    if (run->settings.call_tree_wanted) write_call_tree_section(run);  // 13
    if (run->settings.xref_level != 0) write_cross_reference_section(run);  // 14
    close_listings(run);                                      // 15
    append_listings(run);                                     // 16
    return finish_run(run);                                   // 17
  } catch (const AppxrefFatal& stop) {
    return stop_run(run, stop.code);
  } catch (const std::bad_alloc&) {
    return stop_run(run, kAppxrefNoMemory);
  }
}
