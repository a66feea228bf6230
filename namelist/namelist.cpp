// namelist/namelist.cpp: the name-list builder's driver.
// run_steps() is the program's run order, one call a step; every step that can fail returns the
// exit code to end with, or 0 to go on. See namelist/namelist.h for what the program writes.
// The names are read from FORMS or REPORTS by the dictionary's row-name decoder; the list, its
// order and what memory running out means are the program's own (namelist/name_list.h).
#include "namelist/namelist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dictionary/library_status.h"
#include "dictionary/names.h"

#include "common/run_frame.h"

namespace {

constexpr char kEndOfFile = 26;          // closes both files, as the menu program expects

enum class ListKind { kNone, kForms, kReports };

enum class Gathered { kAll, kNoMemory, kReadFailed };

void copy_upper(char* out, const char* text, size_t max) {
  size_t i = 0;
  for (; i < max && text[i] != '\0'; ++i) {
    char c = text[i];
    out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  out[i] = '\0';
}

int16_t status() {
  int16_t code = 0;
  Vqstatus(&code);
  return code;
}

void start_run(NamelistRun* run) {
  for (char*& slot : run->message_slots) slot = nullptr;
  run->catalogue = {run->message_slots, kNamelistMessages};
  run->db_name[0] = '\0';
  run->db = nullptr;
  run->cursor = nullptr;
  run->names = NameList{};
  run->names.grow = run->grow;
}

// Releases everything of the run but the database. Files still open are closed as far as written.
void end_run(NamelistRun* run) {
  if (run->cursor != nullptr) Vqclosetable(run->cursor);
  run->cursor = nullptr;
  name_list_free(&run->names);
  text_file_close(&run->list_file);
  text_file_close(&run->count_file);
  FreeMessages(&run->catalogue);
}

// 0. Three arguments, none longer than its buffer.
bool arguments_fit(int argc, char** argv) {
  if (argc < 4 || argv == nullptr) return false;
  for (int i = 1; i <= 3; ++i)
    if (argv[i] == nullptr) return false;
  return std::strlen(argv[1]) <= kNamelistNameMax && std::strlen(argv[2]) <= kNamelistNameMax &&
         std::strlen(argv[3]) <= kNamelistPasswordMax;
}

int usage(NamelistRun* run) {
  run->failure = "a wrong command line";
  return kNamelistUsage;
}

// 1. The message file.
int load_catalogue(NamelistRun* run) {
  const int16_t loaded = LoadMessages(run->message_file, &run->catalogue);
  if (loaded == kLoadMessagesOk) return 0;
  run->failure = loaded == kLoadMessagesNoFile
                     ? message_file_missing(run->message_file)
                     : std::string("out of memory while loading ") + run->message_file;
  return kNamelistNoStart;
}

// 4. The database, kind 1, named in capitals.
int open_database(const char* name_arg, NamelistRun* run) {
  run->db = Vqopendb(run->db_name, kDbKindVqf);
  const int16_t code = status();
  if (run->db != nullptr && code == 0) return 0;
  run->failure = std::string("cannot open the database ") + name_arg + ": " + library_status_words();
  if (code == kStatusDbNotFound)
    run->failure += "; name it by its base name, without the digit and extension (SHOP for SHOP1.vqf)";
  return kNamelistNoStart;
}

// 5 and 6. The password must be the owner's name (both in capitals); the owner becomes the user.
int become_owner(const char* name_arg, const char* password_arg, NamelistRun* run) {
  if (!owner_password_matches(run->db->owner, password_arg, PasswordForm::kTrimmedName)) {
    run->failure = std::string("the password is not the owner's name of ") + name_arg +
                   "; give the owner's name (letter case does not matter)";
    return kNamelistWrongPassword;
  }
  Vquser(run->db, trimmed_owner_name(run->db->owner).c_str());
  return 0;
}

// 7. Both files, in the current directory, never through a link planted under their names.
int create_output_files(NamelistRun* run) {
  for (TextFile* file : {&run->list_file, &run->count_file}) {
    const char* name = file == &run->list_file ? kNamelistListFile : kNamelistCountFile;
    if (!text_file_create(file, name, FileLineEnds::kCrLf, OutputLinks::kNoFollow)) {
      run->failure = text_file_error(file);
      return kNamelistNoOutputFile;
    }
  }
  return 0;
}

// 8 and 9. The list kind from the first 5 or 7 characters of argument 2 in capitals.
ListKind list_kind(const char* kind_arg) {
  char kind[kNamelistNameMax + 1];
  copy_upper(kind, kind_arg, kNamelistNameMax);
  if (std::strncmp(kind, "FORMS", 5) == 0) return ListKind::kForms;
  if (std::strncmp(kind, "REPORTS", 7) == 0) return ListKind::kReports;
  return ListKind::kNone;
}

void end_both_files(NamelistRun* run) {
  text_file_write(&run->list_file, &kEndOfFile, 1);
  text_file_write(&run->count_file, &kEndOfFile, 1);
  text_file_close(&run->list_file);
  text_file_close(&run->count_file);
}

// The table cannot be opened or read: both files get the byte 26 alone.
int fail_table(NamelistRun* run, const char* table) {
  run->failure = std::string("the table ") + table + " cannot be read: " + library_status_words();
  if (run->cursor != nullptr) Vqclosetable(run->cursor);
  run->cursor = nullptr;
  end_both_files(run);
  return kNamelistNoTable;
}

// Gathers the name of every row (its first 8 bytes, a short row blank-padded), skipping a name
// that is that of the row before (the first row's predecessor counts as 8 blanks).
Gathered gather_names(NamelistRun* run) {
  bool no_memory = false;
  bool whole = false;
  try {
    whole = scan_row_names(run->cursor, ' ', [&](const char* name) {
      no_memory = !name_list_add(&run->names, name);
      return !no_memory;
    });
  } catch (const std::bad_alloc&) {  // the row buffer
    no_memory = true;
  }
  if (no_memory) return Gathered::kNoMemory;
  return whole ? Gathered::kAll : Gathered::kReadFailed;
}

void write_heading(int slot, NamelistRun* run) {
  text_file_put(&run->list_file, catalogue_message(run->catalogue, slot));
  text_file_put(&run->list_file, "\n");
}

// Each name as stored, up to its 8th byte or a NUL before it.
void write_names(NamelistRun* run) {
  for (int32_t i = 0; i < run->names.count; ++i) {
    const char* bytes = run->names.names[i].bytes;
    size_t length = 0;
    while (length < kNameBytes && bytes[length] != '\0') ++length;
    text_file_write(&run->list_file, bytes, length);
    text_file_put(&run->list_file, "\n");
  }
}

void write_count(NamelistRun* run) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(run->names.count));
  text_file_put(&run->count_file, text);
}

// 8.1-8.4 (and 9): the heading, the sorted distinct names and their count.
int write_list(ListKind kind, NamelistRun* run) {
  const bool forms = kind == ListKind::kForms;
  run->cursor = Vqopentable(run->db, forms ? "FORMS" : "REPORTS");
  const char* table = forms ? "FORMS" : "REPORTS";
  if (run->cursor == nullptr || status() != 0) return fail_table(run, table);
  Gathered gathered = gather_names(run);
  if (gathered == Gathered::kReadFailed) return fail_table(run, table);
  write_heading(forms ? kMsgFormsHeading : kMsgReportsHeading, run);
  if (gathered == Gathered::kNoMemory) {
    run->failure = "out of memory while gathering the names";
    if (run->names.count == 0) end_both_files(run);
    return kNamelistNoMemory;
  }
  name_list_sort_distinct(&run->names);
  write_names(run);
  write_count(run);
  return 0;
}

// 10. Close the cursor, end both files with the byte 26 and close them.
int finish(NamelistRun* run) {
  if (run->cursor != nullptr) Vqclosetable(run->cursor);
  run->cursor = nullptr;
  text_file_write(&run->list_file, &kEndOfFile, 1);
  text_file_write(&run->count_file, &kEndOfFile, 1);
  bool list_ok = text_file_close(&run->list_file);
  bool count_ok = text_file_close(&run->count_file);
  if (list_ok && count_ok) return kNamelistOk;
  run->failure = text_file_error(list_ok ? &run->count_file : &run->list_file);
  return kNamelistNoOutputFile;
}

int run_steps(int argc, char** argv, NamelistRun* run) {
  if (!arguments_fit(argc, argv)) return usage(run);                    // 0
  if (int code = load_catalogue(run)) return code;                      // 1
  Vqstart();                                                            // 2
  copy_upper(run->db_name, argv[1], kNamelistNameMax);                  // 3
  if (int code = open_database(argv[1], run)) return code;              // 4
  if (int code = become_owner(argv[1], argv[3], run)) return code;      // 5, 6
  if (int code = create_output_files(run)) return code;                 // 7
  if (ListKind kind = list_kind(argv[2]); kind != ListKind::kNone)      // 8, 9
    if (int code = write_list(kind, run)) return code;
  return finish(run);                                                   // 10
}

constexpr const char* kSynopsis[] = {"namelist DATABASE FORMS|REPORTS PASSWORD"};
constexpr HelpItem kArguments[] = {
    {"DATABASE", "the database's base name (SHOP for SHOP1.vqf, SHOP2.vqf, SHOP3.vqf)"},
    {"FORMS|REPORTS", "which names to list (the first 5 or 7 letters count, in any case)"},
    {"PASSWORD", "the owner's name of the database (letter case does not matter)"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {0, "KY_FLBLD.LST and KY_FLBLD.CNT were written in the current directory"},
    {1, "a list or count file cannot be created or written (a link under its name is refused)"},
    {2, "FORMS or REPORTS cannot be read"},
    {4, "the password is not the owner's name"},
    {5, "no message file ky_flbld.msg, or the database cannot be opened"},
    {9, "a wrong command line"},
    {603, "out of memory (a caller sees its low byte, 91)"},
};

}  // namespace

const ProgramHelp kNamelistHelp = {
    "namelist",
    "Writes the sorted names of the forms (or reports) of a VESPRA database into KY_FLBLD.LST\n"
    "and their number into KY_FLBLD.CNT, in the current directory, for a menu program. Needs\n"
    "ky_flbld.msg (the current directory, then the installed data directory).",
    kSynopsis, kArguments, kExitCodes, "namelist(1)", kNamelistUsage, kNamelistNoOutputFile};

int namelist_main(int argc, char** argv, NamelistRun* run) {
  if (int code = 0; answer_help_or_version(kNamelistHelp, argc, argv, &code)) return code;
  const int code = run_namelist(argc, argv, run);
  if (code == kNamelistUsage) {
    write_usage(kNamelistHelp);
  } else if (code != kNamelistOk) {
    say_exit_failure(kNamelistHelp, code, run->failure);
  }
  return code;
}

int run_namelist(int argc, char** argv, NamelistRun* run) {
  start_run(run);
  run->failure.clear();
  int code = run_steps(argc, argv, run);
  end_run(run);
  return code;
}
