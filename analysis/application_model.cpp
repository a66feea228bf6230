// analysis/application_model.cpp: the analysis of an application, in its run order.
// The start node is made, the start file opened (and its procedure found), the input parsed
// until it is accepted; then the files read and the procedures run are gathered from the tree.
#include "analysis/application_model.h"

#include <memory>
#include <new>
#include <unordered_set>

#include "analysis/analysis_parts.h"
#include "analysis/text_compare.h"
#include "common/file_errors.h"

namespace {

constexpr char kStartCaller[] = "~~~~";  // the start node's calling file

void add_start_node(Analysis* run, const StartCommand& start, const std::string& text) {
  CallNode node;
  node.text = text;
  node.found = 1;
  node.kind = kKindStart;
  node.procedure = start.procedure;
  node.file = child_file_name(run->settings->dir_prefix + start.file, std::string(),
                              *run->settings);
  node.line = 0;
  node.calling_file = kStartCaller;
  add_call_child(run->tree, std::move(node));
}

// Opens the start; on failure *problem says why (the system's reason, or the missing procedure).
bool open_start_file(Analysis* run, const StartCommand& start, std::string* problem) {
  std::string file = start.file;
  const int16_t result = open_command_file(&run->files, &run->lexer, *run->settings, start.procedure, &file);
  if (result == kOpenMissing) *problem = last_file_error_reason();
  else if (result == kOpenNoProcedure) *problem = kStartProcedureMissing;
  return result == kOpenOk;
}

void parse_application(Analysis* run) {
  note_parsing_started(&run->files);
  for (;;) {
    int64_t tokens_before = run->actions.tokens_read;
    int result = parse(run);
    // A syntax error still waiting for its statement's end when the input ran out is entered now.
    flush_pending_error(&run->errors, run->lexer, run->files);
    set_sub_state(&run->lexer, 0);
    if (result == 0) return;
    // A parse that gave up without reading a token would give up again at the same place.
    if (run->actions.tokens_read == tokens_before) return;
  }
}

bool is_followed_kind(int kind) {
  return kind == TK_RUN || kind == TK_INPUT || kind == TK_QUIT || kind == kKindStart;
}

// Each command file opened, once (case-blind), in the walk's order, under the name it was opened
// with. The names already listed are kept in a set, so this is linear in the size of the tree.
std::vector<std::string> files_read(const CallTree& tree, const AnalysisSettings& settings) {
  std::vector<std::string> names;
  std::unordered_set<std::string> listed;
  for (int32_t index : walk_call_tree(tree)) {
    const CallNode& node = tree.nodes[index];
    if (!is_followed_kind(node.kind) || node.found == 0 || !node.file.has_value()) continue;
    std::string name = *node.file;
    map_extension(settings.extension_map, &name);  // the name the file was opened with
    if (listed.insert(upper_text(name)).second) names.push_back(name);
  }
  return names;
}

std::vector<ProcedureRun> procedures_run(const CallTree& tree) {
  std::vector<ProcedureRun> runs;
  for (size_t i = 1; i < tree.nodes.size(); ++i) {
    const CallNode& node = tree.nodes[i];
    if ((node.kind != kKindStart && node.kind != TK_RUN) || node.found == 0) continue;
    if (!node.procedure.has_value() || node.procedure->empty()) continue;
    runs.push_back({node.file.value_or(""), *node.procedure});
  }
  return runs;
}

void finish_model(Analysis* run, ApplicationModel* model) {
  model->errors = std::move(run->errors.entries);
  model->errors_listed = run->errors.errors_written;
  model->target_status = run->errors.target_status;
  model->chars_read = chars_read(run->lexer);
  model->files_read = files_read(model->tree, *run->settings);
  model->procedures = procedures_run(model->tree);
}

}  // namespace

std::string start_command_text(const StartCommand& start) {
  std::string text = start.procedure.has_value() ? "RUN " + *start.procedure + " IN " + start.file
                                                 : "RUN " + start.file;
  if (text.size() > kStartCommandMax) text.resize(kStartCommandMax);
  return text;
}

AnalysisOutcome analyse_application(const StartCommand& start, const AnalysisSettings& settings,
                                    const AnalysisOptions& options, ApplicationModel* model) {
  *model = ApplicationModel{};
  try {
    model->start_command = start_command_text(start);
    auto run = std::make_unique<Analysis>();
    run->settings = &settings;
    run->tree = &model->tree;
    run->references = options.keep_references ? &model->references : nullptr;
    run->unplaced_words = options.keep_references ? &model->unplaced_words : nullptr;
    run->lexer.read_budget = options.read_budget;
    run->files.progress = options.progress;
    run->errors.sink = options.on_error;
    set_first_token_rule(&run->lexer, start.procedure.has_value()
                                          ? FirstTokenRule::kDollarRequired
                                          : FirstTokenRule::kDollarForbidden);
    init_call_tree(&model->tree);
    add_start_node(run.get(), start, model->start_command);
    AnalysisOutcome outcome = AnalysisOutcome::kAnalysed;
    try {
      std::string problem;
      if (open_start_file(run.get(), start, &problem)) parse_application(run.get());
      else outcome = AnalysisOutcome::kStartNotOpened;
      model->start_problem = problem;
    } catch (const FirstWordRefused& refused) {
      outcome = refused.rule == FirstTokenRule::kDollarRequired
                    ? AnalysisOutcome::kProcedureFileWithoutDollar
                    : AnalysisOutcome::kCommandFileWithDollar;
    }
    finish_model(run.get(), model);
    return outcome;
  } catch (const std::bad_alloc&) {
    return AnalysisOutcome::kNoMemory;
  }
}
