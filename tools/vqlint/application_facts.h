// tools/vqlint/application_facts.h: what an application's command files name, as vqlint checks
// it, taken from the application model of one analysis (analysis/application_model.h) from the
// start command.
// The analysis follows every RUN, INPUT and QUIT TO, so every command it reads is reached from
// the start. Its references give the files, procedures, menus, screens, forms, reports, tables
// and views the commands name; its files read, procedures run and error list give the rest.
// A name that a command does not spell out (a variable, a pattern: is_unresolved_name()) names
// no object; for a form, a report, a table or a view it may stand for every one of them, as does
// a command that takes its object from a list the user picks from at run time (CHOOSE ... FROM
// #FORMS, #REPORTS, #TABLES, #VIEWS). The unplaced words of the commands outside the grammar are
// kept as names that may be tables (CHANGE ... IN name), so that no table a command names is
// taken for unused.
// Guarantees:
//   1. A file read more than once by the analysis gives its uses once per reading; the findings
//      drop the repeats.
//   2. File names are kept as the commands write them; file_key() turns any of them into one
//      key per file, as the analysis would open it.
#ifndef VESPRA_TOOLS_VQLINT_APPLICATION_FACTS_H
#define VESPRA_TOOLS_VQLINT_APPLICATION_FACTS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/application_model.h"
#include "analysis/settings.h"

enum class UseKind {
  kForm,         // ENTER form, EDIT USING form
  kReport,       // PRINT report
  kTable,        // LOAD table
  kTableOrView,  // ... FROM name in EDIT, BROWSE, SELECT, DELETE
  kMenu,         // CHOOSE var FROM menu [IN file]: a $MENU section of the file
  kScreen,       // DISPLAY name [IN file]: a section of the file
  kFile,         // a file the command reads: PLAYBACK, TYPE, COPY, RENAME, LOAD and ENTER FROM,
                 // a menu file of CHOOSE, a file of DISPLAY
};

struct ObjectUse {
  UseKind kind = UseKind::kForm;
  std::string name;          // as written
  std::string in_file;       // kMenu, kScreen: the file that should hold it, as written
  std::string command;       // the command word, for the finding's text
  std::string calling_file;  // the file holding the command, as the commands name it
  int32_t line = 0;
};

struct ApplicationFacts {
  AnalysisSettings settings;               // DirPrefix and the extension map of the analysis
  std::string start_command;               // "RUN x" or "RUN x IN y"
  std::vector<ObjectUse> uses;
  std::vector<std::string> files_written;  // OUTPUT, RECORD, COPY and RENAME targets
  std::vector<std::string> other_names;    // the unplaced words of the commands
  std::vector<std::string> files_read;     // the command files opened, as opened
  std::vector<ProcedureRun> procedures_run;
  bool every_form = false;                 // a form is picked at run time
  bool every_report = false;
  bool every_table = false;
  bool every_view = false;
  std::vector<ErrorEntry> errors;          // the analysis's error list
  std::string start_problem;               // why the start could not be opened (the model's)
};

// Analyses the application from its start (procedure or none, start file with its directory).
AnalysisOutcome read_application_facts(const std::optional<std::string>& procedure,
                                       const std::string& start_file, ApplicationFacts* facts);

// One key per file as the analysis opens names: DirPrefix before a bare name, the host's
// spelling of an existing file, capitals otherwise. map: apply the extension map first (the
// name of a RUN, INPUT or QUIT TO target).
std::string file_key(const ApplicationFacts& facts, const std::string& name, bool map);
// The name as the analysis opens it: DirPrefix before a bare name.
std::string file_path(const ApplicationFacts& facts, const std::string& name);

#endif  // VESPRA_TOOLS_VQLINT_APPLICATION_FACTS_H
