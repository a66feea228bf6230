// dictdoc/arguments.cpp: the command line: database, report file, selector, password and the
// optional SHOWPW. Arguments that do not fit the buffers they are meant for are refused whole.
#include <strings.h>

#include "dictdoc/dictdoc.h"

namespace {

constexpr const char* kSynopsis[] = {"dictdoc DATABASE REPORT SELECTOR PASSWORD [SHOWPW]"};
constexpr HelpItem kArguments[] = {
    {"DATABASE", "the database's base name (SHOP for SHOP1.vqf, SHOP2.vqf, SHOP3.vqf)"},
    {"REPORT", "the report file, appended to (created when missing)"},
    {"SELECTOR", "0 all sections, 1 tables, 2 views, 3 rules, 4 forms, 5 reports, 6 settings"},
    {"PASSWORD", "the owner's name of the database (letter case does not matter)"},
    {"SHOWPW", "show the tables' passwords (otherwise ********)"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {0, "the report was written"},
    {1, "the database cannot be opened"},
    {2, "the password is not the owner's name"},
    {3, "the report file cannot be opened or written"},
    {4, "a database file cannot be examined"},
    {5, "no message file dict.msg, or a table's columns cannot be listed"},
    {6, "the forms cannot be selected"},
    {7, "the reports cannot be selected"},
    {8, "out of memory"},
    {9, "a wrong command line"},
};

}  // namespace

const ProgramHelp kDictdocHelp = {
    "dictdoc",
    "Appends the data dictionary of a VESPRA database to a report file: its tables with their\n"
    "columns, computed columns, row counts and rules; its views, rules, forms, reports and\n"
    "settings. The message file dict.msg is looked for in the current directory, then in the\n"
    "installed data directory.",
    kSynopsis, kArguments, kExitCodes, "dictdoc(1)", kExitUsage, kExitReportFile};

int parse_arguments(int argc, const char* const* argv, DictdocArgs* args) {
  if (argc < 5 || argc > 6) return kExitUsage;
  for (int i = 1; i < argc; ++i)
    if (argv[i] == nullptr) return kExitUsage;
  args->database = argv[1];
  args->report_path = argv[2];
  args->selector = argv[3];
  args->password = argv[4];
  args->show_passwords = false;
  if (argc == 6) {
    if (strcasecmp(argv[5], "SHOWPW") != 0) return kExitUsage;
    args->show_passwords = true;
  }
  if (args->database.size() > kMaxPathChars || args->report_path.size() > kMaxPathChars ||
      args->password.size() > kMaxPasswordChars)
    return kExitUsage;
  return kExitOk;
}
