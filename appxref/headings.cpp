// appxref/headings.cpp: building the heading blocks as text (line feeds become CR LF when written).
#include "appxref/headings.h"

#include <cstdio>

#include "appxref/run_state.h"
#include "common/layout_codes.h"

namespace {

constexpr const char* kSH = layout_code(LayoutCode::kSH);
constexpr const char* kEH = layout_code(LayoutCode::kEH);
constexpr const char* kCL = layout_code(LayoutCode::kCL);
constexpr const char* kTC = layout_code(LayoutCode::kTC);
constexpr const char* kSB = layout_code(LayoutCode::kSB);
constexpr const char* kEB = layout_code(LayoutCode::kEB);

std::string slot(const AppxrefRun* run, int k) { return message(run, k); }

// The lines shared by all three blocks after the title: the start command, an empty line, the
// start file line, the run date and the page line, and an empty line.
std::string common_lines(const AppxrefRun* run, const char* size_gap) {
  char file_line[160];
  std::snprintf(file_line, sizeof file_line, "%-18s%s%8lld", run->start.file_date_text.c_str(),
                size_gap, static_cast<long long>(run->start.file_size));
  return std::string(kCL) + slot(run, 7) + "\"" + run->start.start_command + "\"\n" + "\n" +
         slot(run, 8) + file_line + slot(run, 9) + "\n" + slot(run, 10) +
         run->start.run_date_text + "\n" + slot(run, 11) + "%d\n" + "\n";
}

std::string table_name(const AppxrefRun* run) {
  const std::string& command = run->start.start_command;
  return command.size() > 4 ? command.substr(4) : std::string();
}

}  // namespace

std::string error_list_heading(const AppxrefRun* run) {
  std::string text = std::string(kSH) + kCL + slot(run, 23) + slot(run, 19) + "\n" +
                     common_lines(run, "   ") + slot(run, 16) + "\n" + slot(run, 17) + "\n" +
                     "\n" + kEH + kTC + slot(run, 18) + slot(run, 20) + "\n" + kSB;
  if (text.size() > kNodeTextMax) text.resize(kNodeTextMax);
  return text + "\n" + kEB + "\n" + kSB;
}

std::string call_tree_heading(const AppxrefRun* run) {
  return std::string(kSH) + kCL + slot(run, 6) + "\n" + common_lines(run, "   ") +
         slot(run, 12) + "\n" + slot(run, 24) + "\n" + slot(run, 25) + "\n" +
         "-------   " + std::string(70, '-') + "\n" + kEH + kTC + slot(run, 13) +
         table_name(run) + "\n";
}

std::string cross_reference_heading(const AppxrefRun* run) {
  return std::string(kSH) + kCL + slot(run, 22) + "\n" + common_lines(run, "  ") +
         slot(run, 14) + "\n" + slot(run, 21) + "\n" +
         "------------  ------------  ---  ------------  " + std::string(33, '-') + "\n" + kEH +
         kTC + slot(run, 15) + table_name(run) + "\n";
}
