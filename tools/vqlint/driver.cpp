// tools/vqlint/driver.cpp: the run order of vqlint, one step a call.
#include <cstdio>
#include <new>

#include "common/checked_output.h"
#include "dblib/dblib.h"
#include "dictionary/dictionary.h"
#include "dictionary/names.h"
#include "tools/vqlint/application_facts.h"
#include "tools/vqlint/checks.h"
#include "tools/vqlint/coverage.h"
#include "tools/vqlint/report.h"
#include "tools/vqlint/vqlint.h"

namespace {

// The library's status word as a text: its message and its code.
std::string status_text(const char* message, int16_t code) {
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text + " (status " + std::to_string(code) + ")";
}

std::string library_status() {
  int16_t code = 0;
  const char* message = Vqstatus(&code);
  return status_text(message, code);
}

// Kind 1 (".vqf" files) first, then kind 2.
int open_database(const VqlintArgs& args, DbHandle** db, VqlintRun* run) {  // 1
  Vqstart();
  *db = Vqopendb(args.database.c_str(), kDbKindVqf);
  if (*db == nullptr) *db = Vqopendb(args.database.c_str(), kDbKindVqs);
  if (*db == nullptr) {
    // When both kinds fail, the status describes the second attempt.
    run->error = "the database " + args.database + " cannot be opened: " + library_status();
    return kVqlintDatabase;
  }
  // Set before the dictionary is read, since some system tables may be closed to other users.
  // Without a user name the call is left out.
  if (!args.user.empty()) Vquser(*db, args.user.c_str());  // 2
  return kVqlintClean;
}

// No finding rests on a damaged dictionary: a system table the library fails on, or columns it
// cannot list, end the run. A system table this user may not read is left out, with the checks
// that rest on it (coverage.h); the report says which.
int read_database(DbHandle* db, Dictionary* dict, VqlintRun* run) {  // 3
  if (!read_dictionary(db, dict)) {
    run->error = "the table directory cannot be read: " + library_status();
    return kVqlintDictionary;
  }
  const Gap* damaged = nullptr;
  for (const Gap& g : dict->gaps)
    if (!g.refused && damaged == nullptr) damaged = &g;
  if (damaged == nullptr) return kVqlintClean;
  const Gap& gap = *damaged;
  const std::string why = status_text(gap.message.c_str(), gap.status);
  run->error = is_system_table(gap.table.c_str())
                   ? "the dictionary table " + gap.table + " cannot be read: " + why
                   : "the columns of " + report_text(gap.table) + " cannot be listed: " + why;
  return kVqlintDictionary;
}

int read_application(const VqlintArgs& args, ApplicationFacts* facts, VqlintRun* run) {  // 4
  switch (read_application_facts(args.procedure, args.start_file, facts)) {
    case AnalysisOutcome::kAnalysed:
      return kVqlintClean;
    case AnalysisOutcome::kStartNotOpened:
      if (facts->start_problem == kStartProcedureMissing)
        run->error = "the procedure " + *args.procedure + " cannot be found in " + args.start_file;
      else
        run->error = std::string("cannot open the ") + (args.procedure.has_value() ? "procedure" : "start") +
                     " file " + args.start_file + ": " + facts->start_problem;
      return kVqlintStart;
    case AnalysisOutcome::kProcedureFileWithoutDollar:
      run->error = "the procedure file " + args.start_file + " does not begin with a $ word";
      return kVqlintStart;
    case AnalysisOutcome::kCommandFileWithDollar:
      run->error = "the command file " + args.start_file +
                   " begins with a $ word; give the procedure to start as PROCEDURE IN FILE";
      return kVqlintStart;
    case AnalysisOutcome::kNoMemory:
      break;
  }
  run->error = "out of memory";
  return kVqlintOutput;
}

void check(const ApplicationFacts& app, const Dictionary& db, VqlintRun* run) {  // 5
  run->findings.clear();
  check_application(app, db, &run->findings);
  check_dictionary(db, &run->findings);
  sort_findings(&run->findings);
}

void write_report(const VqlintArgs& args, const ApplicationFacts& app, const Dictionary& db,
                  VqlintRun* run) {  // 6
  ReportHeading heading{args.database, app.start_command, args.user, refused_tables(db),
                        checks_left_out(db)};
  run->report = args.json ? render_json_report(heading, run->findings)
                          : render_text_report(heading, run->findings);
  if (heading.unreadable.empty()) return;
  std::string names;
  for (const std::string& t : heading.unreadable) names += " " + t;
  run->note = "note: left out, as this user may not read them:" + names +
              "; give --user OWNER (the database's owner) to check what rests on them";
}

int run_steps(const VqlintArgs& args, VqlintRun* run) {
  DbHandle* db = nullptr;
  Dictionary dictionary;
  ApplicationFacts application;
  if (int code = open_database(args, &db, run); code) return code;                  // 1, 2
  int read = read_database(db, &dictionary, run);                                   // 3
  Vqclosedb(db);
  if (read != kVqlintClean) return read;
  if (int code = read_application(args, &application, run); code) return code;      // 4
  check(application, dictionary, run);                                              // 5
  write_report(args, application, dictionary, run);                                 // 6
  return run->findings.empty() ? kVqlintClean : kVqlintFindings;
}

}  // namespace

int run_vqlint(const VqlintArgs& args, VqlintRun* run) {
  run->findings.clear();
  run->report.clear();
  run->error.clear();
  run->note.clear();
  try {
    return run_steps(args, run);
  } catch (const std::bad_alloc&) {
    run->error = "out of memory";
    return kVqlintOutput;
  }
}

int vqlint_main(int argc, const char* const* argv) {
  if (int code = 0; answer_help_or_version(kVqlintHelp, argc, argv, &code)) return code;
  VqlintArgs args;
  std::string why;
  if (!parse_vqlint_args(argc, argv, &args, &why)) {
    say_failure("vqlint", why);
    return write_usage(kVqlintHelp);
  }
  VqlintRun run;
  int code = run_vqlint(args, &run);
  if (code >= kVqlintUsage) {
    say_failure("vqlint", run.error);
    return code;
  }
  if (!run.note.empty()) say_failure("vqlint", run.note);
  // The report through the one checked output: a full disk or a closed pipe is a failure.
  CheckedOutput out;
  output_to_stdout(&out);
  output_write(&out, run.report);
  if (!output_close(&out)) {
    say_failure("vqlint", out.error);
    return kVqlintOutput;
  }
  return code;
}
