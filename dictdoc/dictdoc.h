// dictdoc/dictdoc.h: the documenter dictdoc: its command line, its run state and its exit codes.
// dictdoc appends the data dictionary of one database to a report file: tables (section 1),
// views (2), rules (3), forms (4), reports (5) and settings (6); selector 0 writes all six in
// that order, 1-6 one of them, any other value nothing.
// Guarantees:
//   1. Every outcome is one of the exit codes below. Nothing is written to standard output but
//      the answer to --help and --version; every failing exit writes one line on standard error
//      that names its cause (and the remedy where there is one), exit code 9 the usage.
//   2. All state of a run lives in one DictdocRun, so a process can run the documenter any number
//      of times (free_dictdoc_run() releases what a run holds; the database handle stays, as the
//      library has no close for a database).
//   3. The report file is opened for appending and written without translation; every line ends
//      with CR LF.
#ifndef VESPRA_DICTDOC_DICTDOC_H
#define VESPRA_DICTDOC_DICTDOC_H

#include <cstdint>
#include <string>

#include "common/messages.h"
#include "common/program_help.h"
#include "common/run_frame.h"
#include "dblib/dblib.h"
#include "dictdoc/report_file.h"
#include "dictionary/library_status.h"
#include "dictionary/name_rows.h"
#include "dictionary/rules_list.h"
#include "platform/platform.h"

enum DictdocExit : int {
  kExitOk = 0,
  kExitOpenDb = 1,        // the database cannot be opened
  kExitPassword = 2,      // the password is not the owner's name
  kExitReportFile = 3,    // the report file cannot be opened (or written)
  kExitFileStatus = 4,    // a database file cannot be examined
  kExitMessages = 5,      // dict.msg cannot be loaded, or a table's columns cannot be listed
  kExitFormsWhere = 6,    // the library rejects the selection of a form
  kExitReportsWhere = 7,  // the library rejects the selection of a report
  kExitNoMemory = 8,      // memory ran out for the rules list or a name list
  kExitUsage = 9,         // missing, unknown or over-long arguments
};

// Slots of the catalogue loaded from dict.msg (messages 0-83).
constexpr int kDictMessageSlots = 84;

// Bounds of the arguments, as the buffers they were made for hold them.
constexpr size_t kMaxPathChars = 79;
constexpr size_t kMaxPasswordChars = 8;

struct DictdocArgs {
  std::string database;      // argument 1 as given
  std::string report_path;   // argument 2
  std::string selector;      // argument 3
  std::string password;      // argument 4
  bool show_passwords = false;  // optional argument 5, SHOWPW
};

struct DictdocRun {
  DbHandle* db = nullptr;
  ReportFile report;
  std::string database_name;     // argument 1 upper-cased
  int selector = 0;
  bool show_passwords = false;
  std::string run_date;          // "MM/DD/YY"
  std::string file_info[3];      // one text per database file, 49 or 50 characters
  char* message_slots[kDictMessageSlots] = {};
  MessageCatalogue messages{message_slots, kDictMessageSlots};
  TableListEntry* tables = nullptr;   // from Vqtablelist, sorted by name for selectors 0-2
  int table_entries = 0;
  int32_t forms_rows = 0, reports_rows = 0, views_rows = 0, rules_rows = 0;
  RulesList rules;
  bool listed_a_rule = false;    // the rule list of section 3 has printed its first rule
  // COMPCOLS read once for the computed-column look-ups of sections 1 and 2 (computed_rows()).
  NameRows compcols;
  bool compcols_read = false;

  // The run date's clock; tests fix its time.
  RunClock clock;
  // The message file; a bare name is looked for in the current directory, then in the installed
  // data directory.
  std::string message_file = "dict.msg";

  // Why the run failed, in a person's words, for the line on standard error ("" while it goes on).
  std::string failure;
};

// Parses argv (argc counts the program name). Returns kExitOk, or kExitUsage for fewer than four
// arguments, an argument longer than its bound, or a fifth argument other than SHOWPW.
int parse_arguments(int argc, const char* const* argv, DictdocArgs* args);

// What dictdoc says for --help and --version, and its usage.
extern const ProgramHelp kDictdocHelp;


// Runs the documenter once. Returns the exit code.
int run_dictdoc(const DictdocArgs& args, DictdocRun* run);

// Releases the messages, the table list and the rules list of a run (the report is closed by
// run_dictdoc on every path).
void free_dictdoc_run(DictdocRun* run);

// The program: parse, run, release. Returns the exit code.
int dictdoc_main(int argc, const char* const* argv);

// Message k of the run's catalogue, or "" when the message file has no line k.
const char* msg(const DictdocRun* run, int k);

#endif  // VESPRA_DICTDOC_DICTDOC_H
