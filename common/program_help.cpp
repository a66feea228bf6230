// common/program_help.cpp: --help, --version, the usage and the failure line of every executable.
#include "common/program_help.h"

#include <cstdio>
#include <cstring>

#include "common/checked_output.h"

#ifndef VESPRA_VERSION
#define VESPRA_VERSION "unknown"
#endif

namespace {

constexpr size_t kNameColumn = 16;  // the texts of the arguments and codes start here

void append_item(std::string* out, const std::string& name, const char* text) {
  std::string line = "  " + name;
  if (line.size() + 2 > kNameColumn) line += "  ";
  else line.resize(kNameColumn, ' ');
  *out += line + text + "\n";
}

int write_answer(const ProgramHelp& help, const std::string& text) {
  CheckedOutput out;
  output_to_stdout(&out);
  output_write(&out, text);
  if (output_close(&out)) return 0;
  say_failure(help.name, out.error);
  return help.output_failure_code;
}

}  // namespace

std::string program_version_text(const ProgramHelp& help) {
  return std::string(help.name) + " (VESPRA Documenter) " + VESPRA_VERSION + "\n";
}

std::string program_help_text(const ProgramHelp& help) {
  std::string out;
  const char* lead = "usage: ";
  for (const char* line : help.synopsis) {
    out += std::string(lead) + line + "\n";
    lead = "       ";
  }
  out += std::string("\n") + help.purpose + "\n";
  if (!help.arguments.empty()) {
    out += "\nArguments and options:\n";
    for (const HelpItem& item : help.arguments) append_item(&out, item.name, item.text);
  }
  append_item(&out, "--help", "this text (as the only argument)");
  append_item(&out, "--version", "the name and version (as the only argument)");
  out += "\nExit codes:\n";
  for (const ExitCodeItem& item : help.exit_codes) append_item(&out, std::to_string(item.code), item.text);
  out += std::string("\nManual page: ") + help.manual + " (man " + help.name +
         " once installed; in the checkout, man -l on the page beside the sources).\n";
  return out;
}

std::string program_usage_text(const ProgramHelp& help) {
  std::string out;
  const char* lead = "usage: ";
  for (const char* line : help.synopsis) {
    out += std::string(lead) + line + "\n";
    lead = "       ";
  }
  out += std::string("Try '") + help.name + " --help' for more.\n";
  return out;
}

bool answer_help_or_version(const ProgramHelp& help, int argc, const char* const* argv,
                            int* exit_code) {
  if (argc != 2 || argv == nullptr || argv[1] == nullptr) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    *exit_code = write_answer(help, program_help_text(help));
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    *exit_code = write_answer(help, program_version_text(help));
    return true;
  }
  return false;
}

int write_usage(const ProgramHelp& help) {
  std::fputs(program_usage_text(help).c_str(), stderr);
  return help.usage_code;
}

void say_exit_failure(const ProgramHelp& help, int code, const std::string& cause) {
  std::string line = cause;
  for (const ExitCodeItem& item : help.exit_codes)
    if (line.empty() && item.code == code) line = item.text;
  say_failure(help.name, line.empty() ? "exit code " + std::to_string(code) : line);
}

void say_failure(const char* program, const std::string& cause) {
  std::string line = std::string(program) + ": " + cause;
  if (line.empty() || line.back() != '\n') line += '\n';
  std::fputs(line.c_str(), stderr);
}
