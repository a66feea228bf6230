// fuzz/analysis_fuzz.cpp: the analysis alone (analyse_application) on arbitrary command files and
// an arbitrary configuration record, as the tools that check or document an application run it.
// Input: as appxref_fuzz's: byte 0 chooses the settings (bit 0 the call tree, bits 1-2 the
// cross-reference level 0-3, bit 3 the procedure form RUN main IN procs.cmd); byte 1 is the
// length n of the configuration record (255: none) and its n bytes follow; the rest is split at
// its first two NUL bytes into main.cmd, sub.cmd and procs.cmd.
// Each input is analysed with the reference list made and left out. Both must end with the same
// outcome and the same model but for the references and unplaced words: the call tree node by
// node, the error list, the files read, the procedures run and the target status. Every
// reference and unplaced word names the file that holds its command (a Ctrl-Z before a line's
// end may leave it on line 0, as the call tree has it). The sections of each command file are
// read as well.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/application_model.h"
#include "analysis/file_sections.h"
#include "fuzz/fuzz_databases.h"
#include "fuzz/program_inputs.h"

namespace {

std::string work_dir;

void remove_work_dir() { std::filesystem::remove_all(work_dir); }

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

bool same_node(const CallNode& a, const CallNode& b) {
  return a.child == b.child && a.parent == b.parent && a.next == b.next && a.text == b.text &&
         a.kind == b.kind && a.file == b.file && a.procedure == b.procedure &&
         a.calling_file == b.calling_file && a.line == b.line && a.found == b.found;
}

bool same_model(const ApplicationModel& a, const ApplicationModel& b) {
  if (a.tree.nodes.size() != b.tree.nodes.size() || a.tree.current != b.tree.current) return false;
  for (size_t i = 0; i < a.tree.nodes.size(); ++i)
    if (!same_node(a.tree.nodes[i], b.tree.nodes[i])) return false;
  if (a.errors.size() != b.errors.size()) return false;
  for (size_t i = 0; i < a.errors.size(); ++i) {
    const ErrorEntry& x = a.errors[i];
    const ErrorEntry& y = b.errors[i];
    if (x.label != y.label || x.file_name != y.file_name || x.line != y.line ||
        x.statement != y.statement || x.source_name != y.source_name ||
        x.name_line != y.name_line)
      return false;
  }
  if (a.procedures.size() != b.procedures.size()) return false;
  for (size_t i = 0; i < a.procedures.size(); ++i)
    if (a.procedures[i].file != b.procedures[i].file ||
        a.procedures[i].procedure != b.procedures[i].procedure)
      return false;
  return a.files_read == b.files_read && a.target_status == b.target_status &&
         a.errors_listed == b.errors_listed && a.start_command == b.start_command;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    work_dir = make_temp_dir("analysis-fuzz");
    if (work_dir.empty()) std::abort();
    std::atexit(remove_work_dir);
    ready = true;
  }
  ApplicationInput input;
  if (!split_application_input(data, size, &input)) return 0;
  const uint8_t mode = input.mode;
  const std::string home = std::filesystem::current_path().string();
  if (chdir(work_dir.c_str()) != 0) std::abort();

  AnalysisSettings settings;
  settings.call_tree_wanted = (mode & 1) != 0;
  settings.xref_level = (mode >> 1) & 3;
  for (int slot = 1; slot < kErrorLabelSlots; ++slot)
    settings.error_labels[static_cast<size_t>(slot)] = "label " + std::to_string(slot);
  if (input.has_config) apply_config_record(&settings, input.config);
  for (int i = 0; i < 3; ++i) write_file(kApplicationFiles[i], input.files[i]);

  StartCommand start;
  if (mode & 8) start = StartCommand{std::string("main"), "procs.cmd"};
  else start = StartCommand{std::nullopt, "main.cmd"};
  AnalysisOptions options;
  options.read_budget = 1 << 16;  // inputs that call themselves over and over stay quick
  ApplicationModel with, without;
  AnalysisOutcome outcome = analyse_application(start, settings, options, &with);
  options.keep_references = false;
  if (analyse_application(start, settings, options, &without) != outcome) {
    std::fprintf(stderr, "analysis: the reference list changed the outcome\n");
    std::abort();
  }
  if (outcome == AnalysisOutcome::kNoMemory) std::abort();
  if (!same_model(with, without) || !without.references.empty() ||
      !without.unplaced_words.empty()) {
    std::fprintf(stderr, "analysis: the reference list changed the rest of the model\n");
    std::abort();
  }
  for (const Reference& r : with.references)
    if (r.calling_file.empty() || r.line < 0) std::abort();
  for (const UnplacedWord& w : with.unplaced_words)
    if (w.calling_file.empty() || w.line < 0 || w.text.empty()) std::abort();

  std::vector<FileSection> sections;
  for (const char* name : kApplicationFiles) read_file_sections(settings, name, &sections);
  if (chdir(home.c_str()) != 0) std::abort();
  return 0;
}
