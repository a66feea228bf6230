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

// The count is tested first, because argv[7] does not exist in a shorter call. argv[0] counts too,
// so 9 entries are eight arguments.
bool is_procedure_form(int argc, const char* const* argv) {
  return argc == kProcedureArgs && equal_ci(argv[7], "IN");
}

// Only a count of nine is held to the "IN" form. Counts of 8, or above 9, pass and are read as the
// plain form, which uses nothing after argv[6].
bool arguments_acceptable(int argc, const char* const* argv) {
  if (argc < kPlainArgs) return false;
  return argc != kProcedureArgs || is_procedure_form(argc, argv);
}

void load_catalogue(AppxrefRun* run) {  // 1
  int16_t result = LoadMessages(kMessageFile, &run->messages);
  if (result == kLoadMessagesNoFile) fatal(kAppxrefNoMessageFile, message_file_missing(kMessageFile));
  if (result != kLoadMessagesOk)
    fatal(kAppxrefNoMessageMemory, std::string("out of memory while loading ") + kMessageFile);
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
  if (!read_config_file(&run->settings))
    fatal(kAppxrefNoConfiguration,
          "no readable TAVO.CFG in the current directory; run from the application's directory, "
          "where its TAVO.CFG lies");
}

void build_start(int argc, const char* const* argv, AppxrefRun* run) {  // 4
  StartInfo* start = &run->start;
  if (is_procedure_form(argc, argv)) start->command = StartCommand{std::string(argv[6]), argv[8]};
  else start->command = StartCommand{std::nullopt, argv[6]};
  start->start_command = start_command_text(start->command);
  start->start_path = run->settings.dir_prefix + start->command.file;
}

void open_error_list(AppxrefRun* run) {  // 6
  // A fixed name in the current directory: a link planted under it is refused.
  if (!text_file_create(&run->error_list, kErrorListFile, FileLineEnds::kCrLf, OutputLinks::kNoFollow))
    fatal(kAppxrefListingFailed, text_file_error(&run->error_list));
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
  const StartCommand& start = run->start.command;
  switch (analyse_application(start, run->settings, options, &run->model)) {
    case AnalysisOutcome::kAnalysed: return;
    case AnalysisOutcome::kStartNotOpened:
      if (run->model.start_problem == kStartProcedureMissing)
        fatal(kAppxrefStartNotOpened, "the procedure " + *start.procedure + " is not in " +
                                          run->start.start_path);
      fatal(kAppxrefStartNotOpened,
            std::string("cannot open the ") + (start.procedure.has_value() ? "procedure" : "start") +
                " file " + run->start.start_path + ": " + run->model.start_problem +
                "; name a file of the application (PREFIX goes before its name)");
    case AnalysisOutcome::kProcedureFileWithoutDollar:
      fatal(kAppxrefProcedureFileNoDollar,
            "the procedure file " + start.file + " does not begin with a $ word");
    case AnalysisOutcome::kCommandFileWithDollar:
      fatal(kAppxrefStartFileHasDollar,
            "the start file " + start.file + " begins with a $ word, as a procedure file does; "
            "start it as PROCEDURE IN " + start.file);
    case AnalysisOutcome::kNoMemory: fatal(kAppxrefNoMemory, "out of memory");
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
    fatal(kAppxrefListingFailed, text_file_error(&run->output));
  take_dates(run);
}

void write_call_tree_section(AppxrefRun* run) {  // 13
  text_file_put(&run->output, call_tree_heading(run));
  if (text_file_failed(&run->output)) fatal(kAppxrefListingFailed, text_file_error(&run->output));
  write_call_tree(run);
}

void write_cross_reference_section(AppxrefRun* run) {  // 14
  // A fixed name in the current directory: a link planted under it is refused.
  if (!text_file_create(&run->xref_out, kXrefFile, FileLineEnds::kCrLf, OutputLinks::kNoFollow))
    fatal(kAppxrefListingFailed, text_file_error(&run->xref_out));
  text_file_put(&run->xref_out, cross_reference_heading(run));
  if (text_file_failed(&run->xref_out)) fatal(kAppxrefListingFailed, text_file_error(&run->xref_out));
  write_cross_reference(run);
}

void close_listings(AppxrefRun* run) {  // 15
  close_error_list(&run->error_list);
  bool error_list_ok = text_file_close(&run->error_list);
  bool xref_ok = text_file_close(&run->xref_out);
  if (!error_list_ok) fatal(kAppxrefListingFailed, text_file_error(&run->error_list));
  if (!xref_ok) fatal(kAppxrefListingFailed, text_file_error(&run->xref_out));
}

void append_listings(AppxrefRun* run) {  // 16
  if (run->xref_non_empty) append_file(&run->output, kXrefFile);
  if (run->model.errors_listed) append_file(&run->output, kErrorListFile);
}

int finish_run(AppxrefRun* run) {  // 17
  progress_clear(run->options.progress);
  if (!text_file_close(&run->output)) fatal(kAppxrefListingFailed, text_file_error(&run->output));
  if (run->model.target_status == kAppxrefTargetMissing)
    run->failure = "a command file that the application runs cannot be opened; the error list "
                   "(errlist.txt, and the end of " + run->listing.output_name + ") names each one";
  else if (run->model.target_status == kAppxrefProcedureMissing)
    run->failure = "a procedure that the application runs is not in its procedure file; the error "
                   "list (errlist.txt, and the end of " + run->listing.output_name + ") names each one";
  return run->model.target_status;
}

int stop_run(AppxrefRun* run, int code, std::string cause) {
  run->failure = std::move(cause);
  progress_clear(run->options.progress);
  close_run_files(run);
  return code;
}

constexpr const char* kSynopsis[] = {
    "appxref WIDTH TREE LEVEL OUTPUT PREFIX START",
    "appxref WIDTH TREE LEVEL OUTPUT PREFIX PROCEDURE IN PROCFILE",
};
constexpr HelpItem kArguments[] = {
    {"WIDTH", "the width of the cross-reference's columns"},
    {"TREE", "1: write the call tree into OUTPUT; anything else: not"},
    {"LEVEL", "0: no cross-reference; 1: the whole application; 2 or more with TREE 0: the start file"},
    {"OUTPUT", "the output file, appended to: call tree, cross-reference and error list"},
    {"PREFIX", "the directory put before bare command file names (\"\" for none)"},
    {"START", "the command file the application starts with (RUN START)"},
    {"PROCEDURE IN PROCFILE", "or the procedure it starts with (RUN PROCEDURE IN PROCFILE)"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {0, "every RUN, INPUT and QUIT TO target was found"},
    {1, "a target file is missing (see errlist.txt), or no message file ky_call.msg"},
    {2, "a procedure is missing, the procedure file has no $ word first, or out of memory for the messages"},
    {3, "out of memory"},
    {4, "a listing or work file cannot be written"},
    {8, "no readable TAVO.CFG in the current directory"},
    {9, "the start cannot be opened"},
    {10, "the start file begins with a $ word (start it as PROCEDURE IN FILE)"},
    {999, "a wrong command line (a caller sees its low byte, 231)"},
};

}  // namespace

const ProgramHelp kAppxrefHelp = {
    "appxref",
    "Analyses the command files of a VESPRA application from its start command, following\n"
    "every RUN, INPUT and QUIT TO: the call tree, a cross-reference of the files and objects\n"
    "named, and an error list (errlist.txt, xrefout.txt in the current directory). Needs\n"
    "ky_call.msg (the current directory, then the installed data directory) and the\n"
    "application's TAVO.CFG in the current directory.",
    kSynopsis, kArguments, kExitCodes, "appxref(1)", kAppxrefUsage, kAppxrefListingFailed};

int appxref_main(int argc, const char* const* argv, AppxrefRun* run) {
  if (int code = 0; answer_help_or_version(kAppxrefHelp, argc, argv, &code)) return code;
  const int code = run_appxref(argc, argv, run);
  if (code == kAppxrefUsage) {
    write_usage(kAppxrefHelp);
  } else if (code != kAppxrefOk) {
    say_exit_failure(kAppxrefHelp, code, run->failure);
  }
  return code;
}

int run_appxref(int argc, const char* const* argv, AppxrefRun* run) {
  reset_run(run);
  if (!arguments_acceptable(argc, argv)) {
    run->failure = "a wrong command line";
    return kAppxrefUsage;
  }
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
    return stop_run(run, stop.code, stop.cause);
  } catch (const std::bad_alloc&) {
    return stop_run(run, kAppxrefNoMemory, "out of memory");
  }
}
