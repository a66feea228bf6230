// common/program_help.h: what every program and tool of the tool set says about itself: its
// --help text, its --version line, its usage on a wrong command line, and the one line on
// standard error that names why a run failed.
// Each executable describes itself once, in one ProgramHelp table (synopsis, one line per
// argument and option, exit codes, manual page), and calls answer_help_or_version() first thing
// in main(); a new tool adopts it the same way:
//     constexpr HelpItem kArguments[] = {{"FILE", "the file to read"}, ...};
//     constexpr ExitCodeItem kCodes[] = {{0, "done"}, {2, "a wrong command line"}, ...};
//     const ProgramHelp kHelp = {"vqtool", "What it does.", kSynopsis, kArguments, kCodes,
//                                "vqtool(1)", 2, 3};
//     if (int code; answer_help_or_version(kHelp, argc, argv, &code)) return code;
// Guarantees:
//   1. --help and --version are answered only when they are the only argument, so a program
//      whose arguments are fixed by its callers reads every other command line as before.
//   2. The help and the version go to standard output through a checked output; exit code 0,
//      or the table's output failure code (with a line on standard error) when standard output
//      cannot take them.
//   3. write_usage() and say_failure() write to standard error only, one line each for the
//      failure and the usage line(s); nothing goes to standard output.
#ifndef VESPRA_COMMON_PROGRAM_HELP_H
#define VESPRA_COMMON_PROGRAM_HELP_H

#include <span>
#include <string>

struct HelpItem {
  const char* name;  // "DATABASE", "--output FILE"
  const char* text;  // what it is, one line
};

struct ExitCodeItem {
  int code;          // as the caller sees it (a code above 255 as its low byte, said in text)
  const char* text;  // when the program ends with it
};

struct ProgramHelp {
  const char* name;                         // "dictdoc"
  const char* purpose;                      // what the program does, a sentence or two
  std::span<const char* const> synopsis;    // the command lines, without "usage: "
  std::span<const HelpItem> arguments;      // one line per argument and option
  std::span<const ExitCodeItem> exit_codes;
  const char* manual;                       // "dictdoc(1)", or several: "vqbuild(1), vqbuild(5)"
  int usage_code;                           // the exit code of a wrong command line
  int output_failure_code;                  // the exit code when standard output fails
};

// The tool set's name and version: "dictdoc (VESPRA Documenter) 1.1.0".
std::string program_version_text(const ProgramHelp& help);
// The --help text: synopsis, purpose, arguments and options, exit codes, manual page.
std::string program_help_text(const ProgramHelp& help);
// The usage: "usage: LINE" for each synopsis line and where the help is.
std::string program_usage_text(const ProgramHelp& help);

// When argv holds exactly one argument and it is --help or --version, writes the answer and
// returns true with the exit code in *exit_code; otherwise returns false and does nothing.
bool answer_help_or_version(const ProgramHelp& help, int argc, const char* const* argv,
                            int* exit_code);

// Writes the usage to standard error and returns the usage code.
int write_usage(const ProgramHelp& help);
// Writes "PROGRAM: CAUSE" and a line end to standard error (a cause already ending in a line end
// gets none more).
void say_failure(const char* program, const std::string& cause);
// The line of a failing exit code: the cause the run named, or when it named none the code's own
// text from the table.
void say_exit_failure(const ProgramHelp& help, int code, const std::string& cause);

#endif  // VESPRA_COMMON_PROGRAM_HELP_H
