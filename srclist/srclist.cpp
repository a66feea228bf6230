// srclist/srclist.cpp: the source lister's run order.
// The destination is chosen first (a file destination is created even when the file to list
// then cannot be opened), then the work block and the file; the heading, when wanted, takes the
// first seven lines of the first screen page; each piece of the file becomes one line.
// A destination that cannot be opened or written ends the run with kSrclistNoDestination (its
// cause for the line on standard error in run->failure), so a listing that did not arrive is
// never reported as listed; so does a destination file that is the file to list, which is
// refused before it is created.
#include "srclist/srclist.h"

#include <cstdio>

#include "common/file_errors.h"

#include "srclist/heading.h"
#include "srclist/listing_line.h"
#include "srclist/source_pieces.h"

namespace {

bool choose_destination(const char* file_name, const char* destination, SrclistRun* run) {
  // Creating a destination that is the file to list would empty it before it is read.
  if (destination_mode(destination) == kOutputFile && plat_same_file(file_name, destination)) {
    run->failure = std::string("the destination ") + destination + " is the file to list";
    return false;
  }
  if (select_output(destination, FileLineEnds::kAsWritten, &run->output) != kOutputNone)
    return true;
  run->failure = run->output.error;
  return false;
}

bool take_work_block(SrclistRun* run) {
  run->work_block = static_cast<char*>(run->allocate(kWorkBlockBytes));
  return run->work_block != nullptr;
}

bool open_source(const char* file_name, SrclistRun* run) {
  run->source = plat_open(file_name, kOpenReadDenyNone);
  if (run->source < 0) run->failure = file_failure("open", file_name);
  return run->source >= 0;
}

void start_listing(SrclistRun* run) {
  run->width = run->output.mode == kOutputScreen ? kScreenWidth : kPrintWidth;
  run->output.line_counter = 0;
  clear_screen(&run->output);
}

void describe_file(const char* file_name, SrclistRun* run) {
  run->heading_name = heading_file_name(file_name);
  PlatFileStatus status = {};
  if (plat_file_status(file_name, &status)) run->file_size = status.size;
  run->file_date = file_date_text(status.modified);
  run->run_date = run_date_text(run_time(run->clock));
}

void write_heading(SrclistRun* run) {
  emit_text(&run->output, heading_text_1(run->heading_name, run->file_date, run->file_size).c_str());
  emit_text(&run->output, heading_text_2(run->run_date).c_str());
  run->output.line_counter = kHeadingLines;
}

void list_file(SrclistRun* run) {
  SourceReader reader;
  reader.handle = run->source;
  reader.block = run->work_block;
  char piece[kPieceMax];
  ListingLine line;
  while (int length = read_piece(&reader, piece)) {
    build_listing_line(piece, length, run->width, &line);
    advance_line(&run->output);
    if (listing_stopped(&run->output)) break;
    emit_bytes(&run->output, line.text, static_cast<size_t>(line.length));
  }
}

int finish(SrclistRun* run, int code) {
  if (run->source >= 0) plat_close(run->source);
  run->source = -1;
  std::free(run->work_block);
  run->work_block = nullptr;
  if (!close_output(&run->output) && code != kSrclistStopped) {
    run->failure = run->output.error;
    return kSrclistNoDestination;
  }
  return code;
}

}  // namespace

bool heading_argument_is_one(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  while (*p == '0') ++p;
  return !negative && p[0] == '1' && !(p[1] >= '0' && p[1] <= '9');
}

namespace {

constexpr const char* kSynopsis[] = {"srclist FILE [DESTINATION [1]]"};
constexpr HelpItem kArguments[] = {
    {"FILE", "the text file to list (usually a command file)"},
    {"DESTINATION", "CON or none: the screen, paged (Esc stops); LPT1: the printer; else a file"},
    {"1", "with a destination: write the heading block first"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {0, "the whole file was listed"},
    {2, "the file to list cannot be opened"},
    {3, "out of memory"},
    {4, "the destination cannot be created or written, or is the file to list"},
    {8, "the listing was stopped with Esc"},
    {9, "no file name given"},
};

}  // namespace

const ProgramHelp kSrclistHelp = {
    "srclist",
    "Lists one text file, usually a command file, with an optional heading: on the screen (80\n"
    "columns, paged), on the printer or into a file (132 columns).",
    kSynopsis, kArguments, kExitCodes, "srclist(1)", kSrclistNoFileName, kSrclistNoDestination};

int srclist_main(int argc, const char* const* argv, SrclistRun* run) {
  if (int code = 0; answer_help_or_version(kSrclistHelp, argc, argv, &code)) return code;
  const int code = run_srclist(argc, argv, run);
  if (code == kSrclistNoFileName) {
    write_usage(kSrclistHelp);
  } else if (code != kSrclistOk) {
    say_exit_failure(kSrclistHelp, code, run->failure);
  }
  return code;
}

int run_srclist(int argc, const char* const* argv, SrclistRun* run) {
  run->failure.clear();
  if (argc < 2) return kSrclistNoFileName;                                    // 1
  run->heading_wanted = argc == 4 && heading_argument_is_one(argv[3]);        // 2
  if (!choose_destination(argv[1], argc >= 3 ? argv[2] : nullptr, run))       // 3
    return kSrclistNoDestination;
  if (!take_work_block(run)) return finish(run, kSrclistNoMemory);            // 4
  if (!open_source(argv[1], run)) return finish(run, kSrclistCannotOpen);     // 5
  start_listing(run);                                                         // 6
  describe_file(argv[1], run);                                                // 7
  if (run->heading_wanted) write_heading(run);                                // 8
  list_file(run);                                                             // 9
  end_of_data(&run->output);                                                  // 10
  const int code = finish(run, listing_stopped(&run->output) ? kSrclistStopped : kSrclistOk);  // 11, 12
  if (code == kSrclistStopped) run->failure = "the listing was stopped with Esc";
  return code;
}
