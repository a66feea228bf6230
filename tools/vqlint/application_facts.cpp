// tools/vqlint/application_facts.cpp: running the analysis and taking vqlint's facts from its
// model.
#include "tools/vqlint/application_facts.h"

#include "analysis/keywords.h"
#include "analysis/text_compare.h"
#include "platform/platform.h"
#include "tools/vqlint/object_names.h"

namespace {

// Runs the analyser over an application and condenses its records into one ApplicationFacts.
// read_application_facts splits the start file, loads the configuration and runs the analysis;
// then take_node walks the call tree and take_command the kept commands, both appending to the
// same list of uses. Names settled only at run time become every_ flags or are dropped. file_path
// and file_key later turn names as written into paths and comparison keys, and depend on the
// configuration kept in the facts.
constexpr char kConfigFile[] = "TAVO.CFG";

// The configuration of the current directory, else of the application's; none gives no
// indentation and no extension map.
void read_configuration(AnalysisSettings* settings) {
  if (!read_config_file(settings, kConfigFile))
    read_config_file(settings, settings->dir_prefix + kConfigFile);
}

// The directory part of a start file (with its separator) and the name after it.
void split_start(const std::string& start_file, std::string* prefix, std::string* name) {
  size_t cut = start_file.find_last_of("/\\:");
  *prefix = cut == std::string::npos ? std::string() : start_file.substr(0, cut + 1);
  *name = cut == std::string::npos ? start_file : start_file.substr(cut + 1);
}

void add_use(ApplicationFacts* facts, UseKind kind, const Reference& ref) {
  facts->uses.push_back({kind, ref.name, ref.file, ref.command_word, ref.calling_file, ref.line});
}

// A name of a kind of object, or every object of the kind when the name is a variable.
void add_object(ApplicationFacts* facts, UseKind kind, const Reference& ref, bool* every) {
  if (is_unresolved_name(ref.name)) {
    if (every != nullptr) *every = true;
    return;
  }
  add_use(facts, kind, ref);
}

void take_reference(const Reference& ref, ApplicationFacts* facts) {
  switch (ref.role) {
    case ReferenceRole::kMenu:
    case ReferenceRole::kScreen:
      if (!is_unresolved_name(ref.name))
        add_use(facts, ref.role == ReferenceRole::kMenu ? UseKind::kMenu : UseKind::kScreen, ref);
      break;
    case ReferenceRole::kFileRead:
      if (!is_unresolved_name(ref.name)) add_use(facts, UseKind::kFile, ref);
      break;
    case ReferenceRole::kFileWritten:
      facts->files_written.push_back(ref.name);
      break;
    case ReferenceRole::kForm:
      add_object(facts, UseKind::kForm, ref, &facts->every_form);
      break;
    case ReferenceRole::kReport:
      add_object(facts, UseKind::kReport, ref, &facts->every_report);
      break;
    case ReferenceRole::kTable:
      add_object(facts, UseKind::kTable, ref, &facts->every_table);
      break;
    case ReferenceRole::kTableOrView:
      if (is_unresolved_name(ref.name)) facts->every_table = true;
      add_object(facts, UseKind::kTableOrView, ref, &facts->every_view);
      break;
    case ReferenceRole::kObjectList:
      if (match_keyword(ref.name, "#FORMS", 3)) facts->every_form = true;
      if (match_keyword(ref.name, "#REPORTS", 3)) facts->every_report = true;
      if (match_keyword(ref.name, "#TABLES", 3)) facts->every_table = true;
      if (match_keyword(ref.name, "#VIEWS", 3)) facts->every_view = true;
      break;
    case ReferenceRole::kCommandFile:
    case ReferenceRole::kProgram:
    case ReferenceRole::kOther:
      break;
  }
}

}  // namespace

std::string file_path(const ApplicationFacts& facts, const std::string& name) {
  return path_of(facts.settings, name);
}

std::string file_key(const ApplicationFacts& facts, const std::string& name, bool map) {
  std::string opened = name;
  if (map) map_extension(facts.settings.extension_map, &opened);
  std::string path = file_path(facts, opened);
  std::string host;
  if (plat_host_path(path.c_str(), false, &host)) return host;
  return upper(path);
}

AnalysisOutcome read_application_facts(const std::optional<std::string>& procedure,
                                       const std::string& start_file, ApplicationFacts* facts) {
  *facts = ApplicationFacts{};
  StartCommand start{procedure, std::string()};
  split_start(start_file, &facts->settings.dir_prefix, &start.file);
  read_configuration(&facts->settings);
  ApplicationModel model;
  AnalysisOutcome outcome = analyse_application(start, facts->settings, AnalysisOptions{}, &model);
  facts->start_command = model.start_command;
  facts->start_problem = model.start_problem;
  if (outcome != AnalysisOutcome::kAnalysed) return outcome;
  for (const Reference& ref : model.references) take_reference(ref, facts);
  for (UnplacedWord& word : model.unplaced_words) facts->other_names.push_back(std::move(word.text));
  facts->files_read = std::move(model.files_read);
  facts->procedures_run = std::move(model.procedures);
  facts->errors = std::move(model.errors);
  return outcome;
}
