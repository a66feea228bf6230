// dirlist/dirlist.h: the directory lister, run as a function so that a test can run it twice.
// dirlist [path [destination]] lists the entries matching a DOS path or pattern (default: the
// current directory's "*.*"), page by page, with a heading from "ky_dir.msg" on each page, and
// ends with the entry count and the free space of the drive or file system.
#ifndef VESPRA_DIRLIST_DIRLIST_H
#define VESPRA_DIRLIST_DIRLIST_H

#include <cstdint>
#include <string>

#include "common/messages.h"
#include "common/output.h"
#include "common/program_help.h"
#include "platform/platform.h"

enum : int {
  kDirlistOk = 0,                // listing complete
  kDirlistEmptyPath = 1,         // argument 1 is empty (message 8 on the screen)
  kDirlistNoMatch = 2,           // nothing matches the path
  kDirlistNoDestination = 4,     // the destination cannot be opened, or writing to it failed
  kDirlistStopped = 8,           // the message file cannot be loaded, or the user pressed Esc
  kDirlistTooManyArguments = 9,  // more than two arguments (message 7 on the screen)
};

// Slots of "ky_dir.msg".
enum : int {
  kMsgHeading = 0,         // start of the page heading, before the path
  kMsgNoLabel = 1,         // in the heading when the drive has no volume label
  kMsgLabel = 2,           // in the heading before the volume label
  kMsgPage = 3,            // before the page number
  kMsgCaptions = 4,        // the column caption line
  kMsgPrompt = 5,          // the screen prompt when a page is full
  kMsgClosing = 6,         // closing line template: count over 0-4, free bytes over 14-21
  kMsgTooManyArguments = 7,
  kMsgEmptyPath = 8,
  kMsgNoDestination = 9,   // on standard error, before the reason
  kMsgWriteFailed = 10,    // on standard error, before the reason
  kMsgDirectory = 11,      // the directory marker in the size columns
  kDirlistMessages = 12,
};

constexpr int kScreenPageLength = 23;
constexpr int kPrintPageLength = 60;  // printer and file
constexpr int kHeadingLines = 3;

// Free bytes for the closing line: for a path with a drive letter, that drive of the drive map;
// otherwise the file system that holds the listed directory; 0 when it cannot be told.
int64_t dirlist_free_space(const std::string& path);

// The state of one run. free_space is a hook for tests (the real figure changes all the time).
struct DirlistRun {
  char* message_slots[kDirlistMessages] = {};
  MessageCatalogue messages = {nullptr, kDirlistMessages};
  ListingOutput output;
  std::string path;              // the path or pattern listed
  std::string volume_label;      // empty when the drive has none
  int64_t entry_count = 0;
  int line_count = 0;            // lines of the current page; -1 once cancelled
  int page_length = 0;
  int page_number = 0;           // page headings written so far
  bool first_entry_seen = false;
  int64_t free_bytes = 0;
  PlatFind* find = nullptr;
  PlatFindEntry entry;           // the entry being listed

  int64_t (*free_space)(const std::string& path) = dirlist_free_space;
  std::string failure;           // why the run failed, in a person's words ("" for the code's own)
};

// What dirlist says for --help and --version, and its usage.
extern const ProgramHelp kDirlistHelp;

// The program: --help and --version, the run, and the line on standard error that names the
// cause of a failing exit (with too many arguments, the usage too). Returns the exit code.
int dirlist_main(int argc, const char* const* argv, DirlistRun* run);

// Runs dirlist with the program's arguments (argv[0] is the program name). Returns the exit code.
int run_dirlist(int argc, const char* const* argv, DirlistRun* run);

// Message k of the run's catalogue, or "" when the message file has no such line.
const char* dirlist_message(const DirlistRun* run, int k);

#endif  // VESPRA_DIRLIST_DIRLIST_H
