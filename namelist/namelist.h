// namelist/namelist.h: the name-list builder.
//   namelist DATABASE FORMS|REPORTS PASSWORD
// Opens the database as its owner (the password is the owner's name, letter case not counting),
// reads the system table FORMS or REPORTS and writes, in the current directory, "KY_FLBLD.LST"
// (a heading line from the message file, then every distinct name, sorted ignoring case, as its
// 8 stored characters) and "KY_FLBLD.CNT" (the number of names). Both are text files (CR LF line
// ends) closed by the byte 26. The list kind is recognised by the first 5 ("FORMS") or 7
// ("REPORTS") characters of argument 2 in any case; any other text gives two files holding only
// the byte 26. Nothing is written to standard output but the answer to --help and --version; a
// failing exit writes one line on standard error naming its cause (a wrong command line, the
// usage). Both files have fixed names in the current directory: a symbolic link planted under
// one of them is refused (exit code 1), never written through.
//
// All state of one run is in NamelistRun, so a process may run the program more than once. The
// database stays open after a run (the library has no close for a whole database): run->db
// names it for a caller that must release its files.
#ifndef VESPRA_NAMELIST_NAMELIST_H
#define VESPRA_NAMELIST_NAMELIST_H

#include "common/messages.h"
#include "common/program_help.h"
#include "dblib/dblib.h"
#include "namelist/name_list.h"
#include "common/text_file.h"

// Exit codes.
enum : int {
  kNamelistOk = 0,             // the list was written
  kNamelistNoOutputFile = 1,   // a list or count file cannot be created or written
  kNamelistNoTable = 2,        // FORMS or REPORTS cannot be opened or read to its end
  kNamelistWrongPassword = 4,  // the password is not the owner's name
  kNamelistNoStart = 5,        // the message file cannot be loaded, or the database opened
  kNamelistUsage = 9,          // an argument is missing or too long
  kNamelistNoMemory = 603,     // memory ran out while gathering names (91 as an 8-bit code)
};

// Slots of the message catalogue.
enum : int { kMsgFormsHeading = 0, kMsgReportsHeading = 1, kNamelistMessages = 2 };

// Longest arguments: the database name fits an 80-byte name buffer, the list kind likewise, and
// the password is an owner name of at most 8 characters.
constexpr int kNamelistNameMax = 79;
constexpr int kNamelistPasswordMax = 8;

constexpr char kNamelistListFile[] = "KY_FLBLD.LST";
constexpr char kNamelistCountFile[] = "KY_FLBLD.CNT";

struct NamelistRun {
  // Set before the run; the defaults are the program's.
  const char* message_file = "ky_flbld.msg";
  NameGrowFn grow = nullptr;   // allocator of the name array; null: std::realloc

  // State of the run.
  char* message_slots[kNamelistMessages] = {};
  MessageCatalogue catalogue = {nullptr, 0};
  char db_name[kNamelistNameMax + 1] = {};
  DbHandle* db = nullptr;       // stays open after the run
  TextFile list_file;
  TextFile count_file;
  TableCursor* cursor = nullptr;
  NameList names;
  std::string failure;          // why the run failed, in a person's words ("" for the code's own)
};

// What namelist says for --help and --version, and its usage.
extern const ProgramHelp kNamelistHelp;

// The program: --help and --version, the run, and the line on standard error that names the
// cause of a failing exit. Returns the exit code.
int namelist_main(int argc, char** argv, NamelistRun* run);

// Runs the program on its command line (argv[0] is the program's name; arguments after the third
// are ignored). Returns the exit code. Every file, cursor and block of the run is released before
// it returns, except the database.
int run_namelist(int argc, char** argv, NamelistRun* run);

#endif  // VESPRA_NAMELIST_NAMELIST_H
