// dirlist/dirlist.cpp: the directory lister's run order.
// Start-up loads the messages, checks the arguments, finds the volume label and the first entry
// and only then opens the destination (so nothing is created when nothing matches) and starts
// page 0. Each entry is counted, passes the paging check and is written as a line feed and its
// columns. The closing line gives the count and the free space, computed in 64 bits. A file
// destination stores each line feed as CR LF; the screen and the printer get the bytes as they
// are. A destination that cannot be opened or written ends the run with kDirlistNoDestination
// (its cause in run->failure for the line on standard error), so a listing that did not arrive
// is never reported as complete.
#include "dirlist/dirlist.h"

#include <cstdio>

#include "common/run_frame.h"
#include "dirlist/entry_line.h"
#include "dirlist/pages.h"

namespace {

constexpr size_t kVolumeLabelMax = 15;

constexpr char kMessageFile[] = "ky_dir.msg";

bool load_messages(DirlistRun* run) {
  run->messages = {run->message_slots, kDirlistMessages};
  const int16_t loaded = LoadMessages(kMessageFile, &run->messages);
  if (loaded == kLoadMessagesOk) return true;
  run->failure = loaded == kLoadMessagesNoFile ? message_file_missing(kMessageFile)
                                               : std::string("out of memory while loading ") + kMessageFile;
  return false;
}

// A note on the screen when the arguments are wrong: a line feed and the message.
int note(DirlistRun* run, int message, int code) {
  std::fputs("\n", stdout);
  std::fputs(dirlist_message(run, message), stdout);
  std::fflush(stdout);
  FreeMessages(&run->messages);
  return code;
}

// The path from the arguments; false when argument 1 is empty.
bool choose_path(int argc, const char* const* argv, DirlistRun* run) {
  if (argc >= 2) {
    run->path = argv[1];
    return !run->path.empty();
  }
  std::string dir;
  if (!plat_current_directory(&dir)) dir = ".";
  bool dos_form = dir.size() >= 2 && dir[1] == ':';
  char separator = dos_form ? '\\' : '/';
  if (dir.back() != separator) dir += separator;
  run->path = dir + "*.*";
  return true;
}

void find_volume_label(DirlistRun* run) {
  std::string pattern = run->path.substr(0, 3) + "*.*";
  PlatFindEntry label;
  if (PlatFind* find = plat_find_first(pattern.c_str(), kAttrVolume, &label)) {
    run->volume_label = label.name.substr(0, kVolumeLabelMax);
    plat_find_close(find);
  }
}

bool find_first_entry(DirlistRun* run) {
  const uint8_t attributes = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory | kAttrArchive;
  run->find = plat_find_first(run->path.c_str(), attributes, &run->entry);
  if (run->find == nullptr)
    run->failure = "nothing matches " + run->path +
                   (plat_last_error() == kDosErrPathNotFound ? ": no such directory" : "");
  return run->find != nullptr;
}

bool choose_destination(const char* destination, DirlistRun* run) {
  OutputMode mode = select_output(destination, FileLineEnds::kCrLf, &run->output);
  if (mode == kOutputNone) {
    run->failure = std::string(dirlist_message(run, kMsgNoDestination)) + " " + run->output.error;
    return false;
  }
  run->page_length = mode == kOutputScreen ? kScreenPageLength : kPrintPageLength;
  return true;
}

void list_entries(DirlistRun* run) {
  do {
    ++run->entry_count;
    paging_check(run);
    if (listing_cancelled(run)) return;
    emit_text(&run->output, "\n");
    emit_text(&run->output, entry_line(run->entry, dirlist_message(run, kMsgDirectory)).c_str());
  } while (plat_find_next(run->find, &run->entry));
}

int end_listing(DirlistRun* run) {
  if (listing_cancelled(run)) return kDirlistStopped;
  run->free_bytes = run->free_space(run->path);
  emit_text(&run->output, "\n");
  emit_text(&run->output,
            closing_line(dirlist_message(run, kMsgClosing), run->entry_count, run->free_bytes).c_str());
  if (run->output.mode == kOutputPrinter) emit_text(&run->output, "\n");
  return kDirlistOk;
}

int finish(DirlistRun* run, int code) {
  if (run->find != nullptr) plat_find_close(run->find);
  run->find = nullptr;
  if (!close_output(&run->output) && code != kDirlistStopped) {
    run->failure = std::string(dirlist_message(run, kMsgWriteFailed)) + " " + run->output.error;
    code = kDirlistNoDestination;
  }
  FreeMessages(&run->messages);
  return code;
}

}  // namespace

const char* dirlist_message(const DirlistRun* run, int k) {
  return catalogue_message(run->messages, k);
}

int64_t dirlist_free_space(const std::string& path) {
  int64_t bytes;
  char letter = path.size() >= 2 && path[1] == ':' ? path[0] : '\0';
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z')
    bytes = plat_free_space_drive(letter - 'A' + 1);
  else
    bytes = plat_free_space_path(path.c_str());
  return bytes < 0 ? 0 : bytes;
}

namespace {

constexpr const char* kSynopsis[] = {"dirlist [PATH [DESTINATION]]"};
constexpr HelpItem kArguments[] = {
    {"PATH", "a DOS path or pattern (samples/*.*, C:\\APP\\*.CMD); none: the current directory"},
    {"DESTINATION", "CON or none: the screen, paged (Esc stops); LPT1: the printer; else a file"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {0, "the listing is complete"},
    {1, "PATH is empty"},
    {2, "nothing matches PATH"},
    {4, "the destination cannot be created or written"},
    {8, "no message file ky_dir.msg, or the listing was stopped with Esc"},
    {9, "more than two arguments"},
};

}  // namespace

const ProgramHelp kDirlistHelp = {
    "dirlist",
    "Lists the entries of a directory (or a file pattern) with sizes, dates and times, page by\n"
    "page, and closes with their number and the free space. Needs ky_dir.msg (the current\n"
    "directory, then the installed data directory).",
    kSynopsis, kArguments, kExitCodes, "dirlist(1)", kDirlistTooManyArguments, kDirlistNoDestination};

int dirlist_main(int argc, const char* const* argv, DirlistRun* run) {
  if (int code = 0; answer_help_or_version(kDirlistHelp, argc, argv, &code)) return code;
  const int code = run_dirlist(argc, argv, run);
  if (code == kDirlistOk) return code;
  say_exit_failure(kDirlistHelp, code, run->failure);
  if (code == kDirlistTooManyArguments) write_usage(kDirlistHelp);
  return code;
}

int run_dirlist(int argc, const char* const* argv, DirlistRun* run) {
  run->failure.clear();
  if (!load_messages(run)) {                                                    // 1
    FreeMessages(&run->messages);
    return kDirlistStopped;
  }
  if (argc > 3) {                                                               // 2
    run->failure = "more than two arguments";
    return note(run, kMsgTooManyArguments, kDirlistTooManyArguments);
  }
  if (!choose_path(argc, argv, run)) {                                          // 3
    run->failure = "the path is empty; give a directory or pattern, or none for the current directory";
    return note(run, kMsgEmptyPath, kDirlistEmptyPath);
  }
  find_volume_label(run);                                                       // 4
  if (!find_first_entry(run)) return finish(run, kDirlistNoMatch);              // 5
  if (!choose_destination(argc == 3 ? argv[2] : nullptr, run))                  // 6
    return finish(run, kDirlistNoDestination);
  start_page(run);                                                              // 7
  list_entries(run);
  const int code = finish(run, end_listing(run));
  if (code == kDirlistStopped) run->failure = "the listing was stopped with Esc";
  return code;
}
