// dictdoc/driver.cpp: the documenter's run order.
// Start-up: start the library, open the database, check the password (the owner's name, letter
// case ignored) and make the owner the current user, open the report file for appending, form
// the run date and the file-information texts, load dict.msg, list (and sort) the tables, take
// the row counts of the system tables, build the rules list; then the selected sections in their
// fixed order; then clean-up. Each failing step ends the run with its exit code.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "common/run_frame.h"
#include "dictdoc/dictdoc.h"
#include "dictdoc/file_info.h"
#include "dictdoc/sections.h"
#include "dictionary/names.h"

namespace {

// Leading blanks and a sign are accepted, the digits end at the first other character; a value
// beyond the 16-bit range selects nothing.
int selector_value(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 32767) return -1;
  }
  return static_cast<int>(negative ? -value : value);
}

bool runs_section(int selector, int section) { return selector == 0 || selector == section; }

int end_with(DictdocRun* run, int code) {
  if (!report_close(&run->report) && code == kExitOk) {
    code = kExitReportFile;
    run->failure = report_error(&run->report);
  }
  return code;
}

void take_table_list(DictdocRun* run) {
  run->tables = static_cast<TableListEntry*>(Vqtablelist(run->db, nullptr));
  run->table_entries = 0;
  if (run->tables == nullptr) return;
  // The list holds one entry per table of the directory, a table with a blank name too.
  run->table_entries = run->db->table_count > 0 ? run->db->table_count : 0;
  if (run->selector >= 0 && run->selector <= 2)
    std::stable_sort(run->tables, run->tables + run->table_entries,
                     [](const TableListEntry& a, const TableListEntry& b) {
                       return strncasecmp(a.name, b.name, 9) < 0;
                     });
}

void take_system_row_counts(DictdocRun* run) {
  struct Count { const char* name; int32_t* rows; };
  const Count counts[] = {{"FORMS", &run->forms_rows}, {"REPORTS", &run->reports_rows},
                          {"VIEWS", &run->views_rows}, {"RULES", &run->rules_rows}};
  for (const Count& c : counts) {
    *c.rows = 0;
    for (int i = 0; i < run->table_entries; ++i)
      if (std::strcmp(run->tables[i].name, c.name) == 0) *c.rows = run->tables[i].row_count;
  }
}

void free_table_list(DictdocRun* run) {
  if (run->tables != nullptr) Vqfree(run->tables);
  run->tables = nullptr;
  run->table_entries = 0;
}

// The sections of the selector, in their fixed order. An empty database ends section 1 with the
// no-tables message and skips sections 2 to 5.
int write_sections(DictdocRun* run) {
  bool empty_database = false;
  if (runs_section(run->selector, 1)) {
    print_file_info(run, 1);
    if (run->db->table_count < 1) {
      write_line_end(&run->report);
      report_printf(&run->report, "%s", msg(run, 0));
      write_line_end(&run->report);
      empty_database = true;
    } else if (int code = write_tables_section(run); code != kExitOk) {
      return code;
    }
  }
  if (!empty_database) {
    if (runs_section(run->selector, 2)) {
      print_file_info(run, 2);
      if (int code = write_views_section(run); code != kExitOk) return code;
    }
    free_table_list(run);
    struct Section { int number; int (*body)(DictdocRun*); };
    const Section later[] = {{3, write_rules_section}, {4, write_forms_section},
                             {5, write_reports_section}};
    for (const Section& s : later) {
      if (!runs_section(run->selector, s.number)) continue;
      print_file_info(run, s.number);
      if (int code = s.body(run); code != kExitOk) return code;
    }
  }
  free_table_list(run);
  if (runs_section(run->selector, 6)) {
    print_file_info(run, 6);
    if (int code = write_settings_section(run); code != kExitOk) return code;
  }
  return kExitOk;
}

int run_steps(const DictdocArgs& args, DictdocRun* run) {
  Vqstart();                                                          // 1
  run->database_name = args.database;                                 // 2
  for (char& c : run->database_name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  run->selector = selector_value(args.selector);
  run->show_passwords = args.show_passwords;
  run->db = Vqopendb(run->database_name.c_str(), kDbKindVqf);          // 3
  int16_t status = 0;
  Vqstatus(&status);
  if (status != 0 || run->db == nullptr) {
    run->failure = "cannot open the database " + args.database + ": " + library_status_words();
    if (status == kStatusDbNotFound)
      run->failure += "; name it by its base name, without the digit and extension (SHOP for SHOP1.vqf)";
    return kExitOpenDb;
  }
  if (!owner_password_matches(run->db->owner, args.password, PasswordForm::kPaddedToEight)) {  // 4
    run->failure = "the password is not the owner's name of " + args.database +
                   "; give the owner's name (letter case does not matter)";
    return kExitPassword;
  }
  Vquser(run->db, std::string(run->db->owner, kNameChars).c_str());   // 5
  if (!report_open_append(&run->report, args.report_path.c_str())) {  // 6
    run->failure = report_error(&run->report);
    return kExitReportFile;
  }
  run->run_date = run_date_text(run_time(run->clock));                // 7
  if (make_file_info(run->db->format_number, run->database_name, run->file_info, &run->failure) != 0)  // 8, 9
    return end_with(run, kExitFileStatus);
  if (int16_t loaded = LoadMessages(run->message_file.c_str(), &run->messages); loaded != kLoadMessagesOk) {  // 10
    run->failure = loaded == kLoadMessagesNoFile ? message_file_missing(run->message_file.c_str())
                                                 : "out of memory while loading " + run->message_file;
    return end_with(run, kExitMessages);
  }
  take_table_list(run);                                               // 11
  take_system_row_counts(run);                                        // 12
  if (run->selector == 0 || run->selector == 1 || run->selector == 3)  // 13
    build_rules_list(run->db, &run->rules);
  int code = write_sections(run);                                     // 14, 15
  run->rules.entries.clear();                                         // 16
  return end_with(run, code);
}

}  // namespace

const char* msg(const DictdocRun* run, int k) { return catalogue_message(run->messages, k); }

int run_dictdoc(const DictdocArgs& args, DictdocRun* run) {
  try {
    return run_steps(args, run);
  } catch (const std::bad_alloc&) {
    run->failure = "out of memory";
    return end_with(run, kExitNoMemory);
  }
}



void free_dictdoc_run(DictdocRun* run) {
  report_close(&run->report);
  FreeMessages(&run->messages);
  free_table_list(run);
  run->rules.entries.clear();
  run->rules.present = false;
}

int dictdoc_main(int argc, const char* const* argv) {
  if (int code = 0; answer_help_or_version(kDictdocHelp, argc, argv, &code)) return code;
  DictdocArgs args;
  if (parse_arguments(argc, argv, &args) != kExitOk) return write_usage(kDictdocHelp);
  DictdocRun run;
  int code = run_dictdoc(args, &run);
  if (code != kExitOk) say_exit_failure(kDictdocHelp, code, run.failure);
  free_dictdoc_run(&run);
  return code;
}
