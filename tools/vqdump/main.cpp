// tools/vqdump/main.cpp: the vqdump program, a look into a VESPRA database from the command line.
//   vqdump BASE [--kind 1|2] [--user NAME] [--table NAME [--where "WHERE ..."]] [--rows N]
// Prints the owner, a summary of the stored settings, the table list (a view shows its negative
// row count), the columns of each table (or of the chosen one) and its rows, at most N per table
// (default 20), one line per row with the values separated by " | ". A view also shows its
// definition and the rows it selects, or why they are not shown (view_dump.h).
// Works through the library's public calls and the dictionary model built on them. Every column
// the table directory gives a table is shown, also behind a column without a name (which ends
// the library's column list): such a column is named a defect. Exit codes: 0 everything was
// shown; 1 the library reported a failure, or the database is damaged (a column without a name),
// (its status message or the defect on standard error; with several tables the others are still
// shown), or standard output could not be written (a full disk, a closed pipe: the reason on
// standard error, and nothing more is written); 2 a wrong command line (usage on standard
// error). --help and --version are answered as the only argument. In the dump of every table,
// a table the user may not read is noted in the listing and is not a failure. Everything shown
// goes through one checked output.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <vector>

#include "common/checked_output.h"
#include "common/program_help.h"
#include "dblib/dblib.h"
#include "dictionary/dictionary.h"
#include "tools/vqdump/dump_rows.h"
#include "tools/vqdump/value_text.h"
#include "tools/vqdump/view_dump.h"

namespace {

constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2;
constexpr long kDefaultRows = 20;
constexpr int kListEntryBytes = 18;

struct Options {
  const char* base = nullptr;
  int16_t kind = kDbKindVqf;
  const char* user = nullptr;
  const char* table = nullptr;
  const char* where = nullptr;
  long rows = kDefaultRows;
};

constexpr const char* kSynopsis[] = {
    "vqdump BASE [--kind 1|2] [--user NAME] [--table NAME [--where \"WHERE ...\"]] [--rows N]"};
constexpr HelpItem kArguments[] = {
    {"BASE", "the database's base name (SHOP for SHOP1.vqf, SHOP2.vqf, SHOP3.vqf)"},
    {"--kind 1|2", "1: .vqf files (the default), 2: .vqs files"},
    {"--user NAME", "read as this user (the owner reads every table)"},
    {"--table NAME", "only this table"},
    {"--where \"WHERE ...\"", "with --table: only the rows the clause selects"},
    {"--rows N", "at most N rows a table (default 20)"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {kExitOk, "everything was shown"},
    {kExitFailure, "the library reported a failure, or standard output cannot be written"},
    {kExitUsage, "a wrong command line"},
};

const ProgramHelp kHelp = {
    "vqdump",
    "Shows a VESPRA database: its owner, a summary of its settings, the table list, the\n"
    "columns of each table and its rows, one line a row with the values between \" | \".",
    kSynopsis, kArguments, kExitCodes, "vqdump(1)", kExitUsage, kExitFailure};

int usage() { return write_usage(kHelp); }

// A whole decimal number in [low, high]; false for anything else.
bool read_count(const char* text, long low, long high, long* out) {
  if (text == nullptr || *text == '\0') return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

bool parse_options(int argc, char** argv, Options* opt) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long n = 0;
    if (arg == "--kind") {
      if (!read_count(value, 1, 2, &n)) return false;
      opt->kind = static_cast<int16_t>(n);
    } else if (arg == "--user") {
      if (value == nullptr) return false;
      opt->user = value;
    } else if (arg == "--table") {
      if (value == nullptr) return false;
      opt->table = value;
    } else if (arg == "--where") {
      if (value == nullptr) return false;
      opt->where = value;
    } else if (arg == "--rows") {
      if (!read_count(value, 0, INT32_MAX, &n)) return false;
      opt->rows = n;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      return false;
    } else {
      if (opt->base != nullptr) return false;
      opt->base = argv[i];
      continue;
    }
    ++i;  // the option's value
  }
  return opt->base != nullptr && (opt->where == nullptr || opt->table != nullptr);
}

// A fixed-size name or text field up to its first NUL, trailing blanks dropped, escaped.
std::string field_text(const char* bytes, size_t size) {
  int n = static_cast<int>(strnlen(bytes, size));
  while (n > 0 && bytes[n - 1] == ' ') --n;
  return escaped(bytes, n, false);
}

const TableListEntry* table_entry(const void* list, int i) {
  return reinterpret_cast<const TableListEntry*>(static_cast<const uint8_t*>(list) +
                                                 static_cast<size_t>(i) * kListEntryBytes);
}
const ColumnListEntry* column_entry(const void* list, int i) {
  return reinterpret_cast<const ColumnListEntry*>(static_cast<const uint8_t*>(list) +
                                                  static_cast<size_t>(i) * kListEntryBytes);
}

void print_summary(CheckedOutput* out, const DbHandle* db, const char* base) {
  std::string owner = field_text(db->owner, sizeof db->owner);
  output_printf(out, "Database %s (kind %d)\n", escaped(base, static_cast<int>(std::strlen(base)), false).c_str(),
              db->kind);
  output_printf(out, "Owner: %s\n", owner.empty() ? "(none)" : owner.c_str());
  const DbSettings& s = db->settings;
  output_printf(out, "Settings: date picture \"%s\", null text \"%s\", %s\n",
              field_text(s.date_format, sizeof s.date_format).c_str(),
              field_text(s.null_text, sizeof s.null_text).c_str(),
              s.option_flags[0] != 0 ? "case sensitive" : "case blind");
}

// The columns of one table as the library lists them, and how many the table directory gives
// the table it lists (the model's table of this name); *count is 0 without a list.
void* table_columns(DbHandle* db, const Dictionary& dict, const char* name, int listed_count,
                    int* count) {
  void* list = Vqcolumnlist(db, name, nullptr);
  *count = 0;
  if (list == nullptr) return nullptr;
  const Table* table = find_table(dict, name);
  if (table != nullptr) {
    *count = static_cast<int>(table->columns.size());
  } else {  // not in the model: as far as the list goes
    while (*count < listed_count && column_entry(list, *count)->name[0] != '\0') ++*count;
  }
  return list;
}

// The first column without a name (which ends the library's column list), or -1.
int first_nameless(const void* list, int count) {
  for (int i = 0; i < count; ++i)
    if (column_entry(list, i)->name[0] == '\0') return i;
  return -1;
}

void print_columns(CheckedOutput* out, const std::string& table, bool view, const void* list,
                   int count) {
  output_printf(out, "\n%s %s: %d columns\n", view ? "View" : "Table", table.c_str(), count);
  output_printf(out, "  %-8s %-8s %6s %6s  %s\n", "name", "type", "length", "offset", "index");
  for (int i = 0; i < count; ++i) {
    const ColumnListEntry* c = column_entry(list, i);
    const std::string name = c->name[0] == '\0' ? "(none)" : field_text(c->name, sizeof c->name);
    output_printf(out, "  %-8s %-8s %6d %6d  %s\n", name.c_str(), Vqtypename(c->type), c->length,
                  c->offset, c->index_flag != 0 ? "indexed" : "-");
  }
}

// A table the user may not read is a failure only when it was asked for by name; in the dump of
// every table it is noted in the listing and the dump goes on.
bool refused(CheckedOutput* out, const std::string& table, const Options& opt) {
  if (opt.table == nullptr && status_code() == kStatusNoAccess) {
    output_printf(out, "  (%s)\n", status_text().c_str());
    return true;
  }
  fail(table);
  return false;
}

// Prints up to opt.rows rows of a table. Returns false on a failure (message printed).
bool print_rows(CheckedOutput* out, DbHandle* db, const std::string& table, const char* name,
                const void* list, int count, const Options& opt) {
  TableCursor* cursor = Vqopentable(db, name);
  if (cursor == nullptr) return refused(out, table, opt);
  if (opt.where != nullptr && Vqwhere(cursor, opt.where) == 0) {
    fail(table + ": " + opt.where);
    Vqclosetable(cursor);
    return false;
  }
  std::vector<ColumnListEntry> columns;
  for (int i = 0; i < count; ++i) columns.push_back(*column_entry(list, i));
  bool ok = print_cursor_rows(out, db, cursor, columns, opt.rows);
  if (!ok) ok = refused(out, table, opt);
  Vqclosetable(cursor);
  return ok;
}

// The rows of a view: first whether this user may read the view at all, then the rows it
// selects (view_dump.h).
bool print_view(CheckedOutput* out, DbHandle* db, const Dictionary& dict, const std::string& view,
                const char* name, const Options& opt) {
  TableCursor* cursor = Vqopentable(db, name);
  if (cursor == nullptr) return refused(out, view, opt);
  Vqclosetable(cursor);
  return print_view_rows(out, db, dict, name, opt.where, opt.rows);
}

// Dumps the database; returns kExitOk or kExitFailure.
int dump(CheckedOutput* out, const Options& opt) {
  Vqstart();
  DbHandle* db = Vqopendb(opt.base, opt.kind);
  if (db == nullptr) return fail(opt.base);
  if (opt.user != nullptr) Vquser(db, opt.user);
  print_summary(out, db, opt.base);
  Dictionary dict;
  if (!read_dictionary(db, &dict)) return fail(opt.base);

  void* tables = opt.table != nullptr ? Vqtablelist(db, opt.table) : Vqtablelist(db, nullptr);
  if (tables == nullptr) return fail(opt.table != nullptr ? opt.table : "");
  const int table_count = opt.table != nullptr ? 1 : (db->table_count > 0 ? db->table_count : 0);
  output_printf(out, "\nTables:\n");
  int listed = 0;
  while (listed < table_count && table_entry(tables, listed)->name[0] != '\0') {
    const TableListEntry* t = table_entry(tables, listed++);
    output_printf(out, "  %-8s %4d columns %8d rows%s\n", field_text(t->name, 9).c_str(),
                  t->column_count, t->row_count, t->row_count < 0 ? " (view)" : "");
  }

  int exit_code = kExitOk;
  for (int i = 0; i < listed && !output_failed(out); ++i) {
    const TableListEntry* t = table_entry(tables, i);
    char name[9];
    std::memcpy(name, t->name, 8);
    name[8] = '\0';
    const std::string shown = field_text(name, sizeof name);
    const bool view = t->row_count < 0;
    int count = 0;
    void* columns = table_columns(db, dict, name, t->column_count, &count);
    if (columns == nullptr) {
      exit_code = fail(shown);
      continue;
    }
    print_columns(out, shown, view, columns, count);
    if (int nameless = first_nameless(columns, count); nameless >= 0) {
      const std::string defect = "the column list ends after " + std::to_string(nameless) +
                                 " of its " + std::to_string(count) + " columns (column " +
                                 std::to_string(nameless + 1) + " has no name)";
      output_printf(out, "  (%s)\n", defect.c_str());
      std::fprintf(stderr, "vqdump: %s: %s\n", shown.c_str(), defect.c_str());
      exit_code = kExitFailure;
    }
    if (view) print_view_definition(out, dict, name);
    output_printf(out, "\nRows of %s%s%s:\n", shown.c_str(), opt.where != nullptr ? " " : "",
                  opt.where != nullptr ? opt.where : "");
    const bool ok = view ? print_view(out, db, dict, shown, name, opt)
                         : print_rows(out, db, shown, name, columns, count, opt);
    if (!ok) exit_code = kExitFailure;
    Vqfree(columns);
  }
  Vqfree(tables);
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  if (int code = 0; answer_help_or_version(kHelp, argc, argv, &code)) return code;
  Options opt;
  if (!parse_options(argc, argv, &opt)) return usage();
  CheckedOutput out;
  output_to_stdout(&out);
  int exit_code = dump(&out, opt);
  if (!output_close(&out)) {
    std::fprintf(stderr, "vqdump: %s\n", out.error.c_str());
    exit_code = kExitFailure;
  }
  return exit_code;
}
