// tools/vqdump/main.cpp: the vqdump program, a look into a VESPRA database from the command line.
//   vqdump BASE [--kind 1|2] [--user NAME] [--table NAME [--where "WHERE ..."]] [--rows N]
// Prints the owner, a summary of the stored settings, the table list (a view shows its negative
// row count), the columns of each table (or of the chosen one) and its rows, at most N per table
// (default 20), one line per row with the values separated by " | ".
// Works through the library's public calls only. Exit codes: 0 everything was shown; 1 the
// library reported a failure (its status message on standard error; with several tables the
// others are still shown), or standard output could not be written (a full disk, a closed pipe:
// the reason on standard error, and nothing more is written); 2 a wrong command line (usage on
// standard error). --help and --version are answered as the only argument. In the dump of
// every table, a table the user may not read is noted in the listing and is not a failure.
// Everything shown goes through one checked output.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/checked_output.h"
#include "common/program_help.h"
#include "dblib/dblib.h"
#include "tools/vqdump/value_text.h"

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

// The library's message for its current status, without the padding of its table.
std::string status_text() {
  int16_t code = 0;
  const char* message = Vqstatus(&code);
  if (message == nullptr) return "status " + std::to_string(code);
  std::string text = message;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int fail(const std::string& what) {
  std::string text = status_text();
  if (what.empty()) std::fprintf(stderr, "vqdump: %s\n", text.c_str());
  else std::fprintf(stderr, "vqdump: %s: %s\n", what.c_str(), text.c_str());
  return kExitFailure;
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

// The columns of one table; *count gets how many entries the list holds (at most column_count).
void* table_columns(DbHandle* db, const char* name, int column_count, int* count) {
  void* list = Vqcolumnlist(db, name, nullptr);
  *count = 0;
  if (list == nullptr) return nullptr;
  while (*count < column_count && column_entry(list, *count)->name[0] != '\0') ++*count;
  return list;
}

void print_columns(CheckedOutput* out, const std::string& table, const void* list, int count) {
  output_printf(out, "\nTable %s: %d columns\n", table.c_str(), count);
  output_printf(out, "  %-8s %-8s %6s %6s  %s\n", "name", "type", "length", "offset", "index");
  for (int i = 0; i < count; ++i) {
    const ColumnListEntry* c = column_entry(list, i);
    output_printf(out, "  %-8s %-8s %6d %6d  %s\n",
                field_text(c->name, sizeof c->name).c_str(), Vqtypename(c->type), c->length,
                c->offset, c->index_flag != 0 ? "indexed" : "-");
  }
}

int16_t status_code() {
  int16_t code = 0;
  Vqstatus(&code);
  return code;
}

// Prints up to opt.rows rows of a table. Returns false on a failure (message printed). A table
// the user may not read is a failure only when it was asked for by name; in the dump of every
// table it is noted in the listing and the dump goes on.
bool print_rows(CheckedOutput* out, DbHandle* db, const std::string& table, const char* name,
                const void* columns, int count, const Options& opt) {
  output_printf(out, "\nRows of %s%s%s:\n", table.c_str(), opt.where != nullptr ? " " : "",
              opt.where != nullptr ? opt.where : "");
  auto refused = [&]() {
    if (opt.table == nullptr && status_code() == kStatusNoAccess) {
      output_printf(out, "  (%s)\n", status_text().c_str());
      return true;
    }
    fail(table);
    return false;
  };
  TableCursor* cursor = Vqopentable(db, name);
  if (cursor == nullptr) return refused();
  if (opt.where != nullptr && Vqwhere(cursor, opt.where) == 0) {
    fail(table + ": " + opt.where);
    Vqclosetable(cursor);
    return false;
  }
  long shown = 0;
  const char* row = nullptr;
  while ((row = Vqnextrow(cursor)) != nullptr && !output_failed(out)) {
    if (shown == opt.rows) {
      output_printf(out, "  (more rows follow)\n");
      break;
    }
    std::string line = "  ";
    for (int i = 0; i < count; ++i) {
      if (i > 0) line += " | ";
      line += value_text(db, reinterpret_cast<const uint8_t*>(row), cursor->row_bytes,
                         *column_entry(columns, i));
    }
    line += '\n';
    output_write(out, line);
    ++shown;
  }
  bool ok = true;
  if (output_failed(out)) ok = true;  // the output's failure is reported once, at its close
  else if (row == nullptr && status_code() != kStatusEndOfData) ok = refused();
  else if (shown == 0) output_printf(out, "  (no rows)\n");
  Vqclosetable(cursor);
  return ok;
}

// Dumps the database; returns kExitOk or kExitFailure.
int dump(CheckedOutput* out, const Options& opt) {
  Vqstart();
  DbHandle* db = Vqopendb(opt.base, opt.kind);
  if (db == nullptr) return fail(opt.base);
  if (opt.user != nullptr) Vquser(db, opt.user);
  print_summary(out, db, opt.base);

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
    int count = 0;
    void* columns = table_columns(db, name, t->column_count, &count);
    if (columns == nullptr) {
      exit_code = fail(shown);
      continue;
    }
    print_columns(out, shown, columns, count);
    if (!print_rows(out, db, shown, name, columns, count, opt)) exit_code = kExitFailure;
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
