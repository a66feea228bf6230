// tools/vqbuild/main.cpp: the vqbuild program.
//   vqbuild [--strict] DESCRIPTION [BASE]      vqbuild --help      vqbuild --version
// --help and --version are answered as the only argument (common/program_help.h).
// Exit codes: 0 the database was written (warnings, if any, on standard error); 1 the description
// has an error, or with --strict a warning, and no database was written (the message on standard
// error); 2 a wrong command line (the usage on standard error). What was done about an earlier
// run that was stopped while it replaced the database is said on standard error.
#include <iostream>
#include <string>
#include <vector>

#include "common/program_help.h"
#include "common/progress.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2;

constexpr const char* kSynopsis[] = {"vqbuild [--strict] DESCRIPTION [BASE]"};
constexpr HelpItem kArguments[] = {
    {"DESCRIPTION", "the description file (vqbuild(5)); CSV files it imports are found beside it"},
    {"BASE", "the database's path without digit and extension: /tmp/SHOP gives /tmp/SHOP1.vqf,"},
    {"", "SHOP2.vqf, SHOP3.vqf (.vqs for kind 2); without it the description's database name,"},
    {"", "in the current directory"},
    {"--strict", "a warning is an error: no database is written"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {kExitOk, "the database was written (with any warnings on standard error)"},
    {kExitFailure, "an error in the description (or, with --strict, a warning); nothing written"},
    {kExitUsage, "a wrong command line"},
};

const ProgramHelp kHelp = {
    "vqbuild",
    "Writes the three files of a VESPRA database from a description (a text file, by\n"
    "convention .vqd; its statements are described in the manual page vqbuild(5)). After\n"
    "building, each view's WHERE clause is compiled against the database, and the tables,\n"
    "columns and values of rules and computed columns are looked up; a problem is a warning\n"
    "on standard error naming its line.",
    kSynopsis, kArguments, kExitCodes, "vqbuild(1) for the command, vqbuild(5) for the description format",
    kExitUsage, kExitFailure};

}  // namespace

int main(int argc, char** argv) {
  if (int code = 0; answer_help_or_version(kHelp, argc, argv, &code)) return code;
  bool strict = false;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--strict") strict = true;
    else if (arg.size() > 1 && arg[0] == '-') return write_usage(kHelp);
    else operands.push_back(arg);
  }
  if (operands.empty() || operands.size() > 2) return write_usage(kHelp);

  std::string error;
  std::vector<std::string> warnings, notes;
  // How far a CSV import is, on standard error when a person watches it.
  ProgressLine progress = progress_on_stderr();
  BuildOptions options;
  options.strict = strict;
  options.warnings = &warnings;
  options.notes = &notes;
  options.progress = &progress;
  const std::string& description = operands[0];
  bool built = vqbuild_from_file(description, operands.size() == 2 ? operands[1] : "", &error, options);
  for (const std::string& note : notes) std::cerr << "vqbuild: " << note << "\n";
  if (!strict)
    for (const std::string& w : warnings) std::cerr << description << ": warning: " << w << "\n";
  if (!built) {
    // Under --strict the error is the first warning: every warning is shown as an error.
    if (strict && !warnings.empty() && error == warnings.front())
      for (const std::string& w : warnings) std::cerr << description << ": " << w << "\n";
    else
      std::cerr << description << ": " << error << "\n";
    return kExitFailure;
  }
  return kExitOk;
}
