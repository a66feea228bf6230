// tools/vqdoc/gather_application.cpp: the application, from the analysis (analysis/): the call
// tree, every reference a command makes, the files read and the error list, as
// analyse_application() returns them, and the command files' lines read again for their pages.
// The analysis runs with DirPrefix the start file's directory and the application's TAVO.CFG
// (the current directory's, else the application directory's; none: no extension map), and with
// the error labels of the message file ky_call.msg when one is found (else labels of its own).
// Guarantees:
//   1. Nothing is written: the application's directory is only read.
//   2. A start file that cannot be opened, and one whose first word breaks the start rule, are
//      failures with their own reason; missing targets and syntax errors are part of the model.
//   3. A file is known by one key, the name the analysis opened it under; every name the
//      commands write for it (extension as written, letter case as written) leads to that key.
#include <strings.h>

#include <algorithm>
#include <map>
#include <unordered_set>

#include "analysis/application_model.h"
#include "analysis/tokens.h"
#include "common/file_errors.h"
#include "platform/platform.h"
#include "tools/vqdoc/gather.h"
#include "tools/vqdoc/helpers.h"
#include "tools/vqdoc/site_text.h"

namespace {

// The error labels when no message file gives them, by message slot.
const char* const kDefaultLabels[kErrorLabelSlots] = {"", "nested too deeply", "procedure not found",
                                                      "file not found", "already running", "syntax error"};

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string base_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    from = end + 1;
  }
  return lines;
}

// A node that continues in another file (and whose found flag says whether it did).
bool is_child_kind(int kind) { return kind == kKindStart || kind == TK_RUN || kind == TK_INPUT || kind == TK_QUIT; }

// The nesting the call tree shows is that of the command files (a statement of a file entered
// by RUN is one level in), which the analysis writes as the indentation of each node's text; the
// analysis here indents by kIndentPerLevel blanks a level, whatever TAVO.CFG says (the printable
// listing keeps the application's own), so the depth is read back from the text.
constexpr int kIndentPerLevel = 2;

void read_settings(const std::string& app_dir, AnalysisSettings* settings) {
  settings->dir_prefix = app_dir == "/" ? "/" : app_dir + "/";
  if (!read_config_file(settings, "TAVO.CFG")) read_config_file(settings, settings->dir_prefix + "TAVO.CFG");
  settings->indent_width = kIndentPerLevel;
  for (int slot = 0; slot < kErrorLabelSlots; ++slot) settings->error_labels[static_cast<size_t>(slot)] = kDefaultLabels[slot];
  std::string messages;
  const std::string file = message_file("ky_call.msg");
  if (file.empty() || !read_whole_file(file, &messages)) return;
  const std::vector<std::string> lines = split_lines(messages);  // line k is message k, after 4 characters
  for (size_t slot = 1; slot < kErrorLabelSlots && slot < lines.size(); ++slot)
    if (lines[slot].size() > 4) settings->error_labels[slot] = lines[slot].substr(4);
}

// The key of every file the analysis read, reached from any name the commands write for it.
class FileKeys {
 public:
  FileKeys(const std::vector<DocFile>& files, const AnalysisSettings& settings) : settings_(settings) {
    for (const DocFile& f : files) by_folded_.emplace(fold_case(f.key), f.key);
    for (const auto& [folded, key] : by_folded_) {
      const std::string base = base_of(key);
      by_short_.emplace(fold_case(base.substr(0, std::min<size_t>(8, base.find('.')))), key);
    }
  }
  // The key of the file a name stands for, "" when the analysis read no such file.
  std::string key_of(const std::string& name) const {
    if (name.empty()) return "";
    std::string path = path_of(settings_, name);
    for (int mapped = 0; mapped < 2; ++mapped) {
      auto it = by_folded_.find(fold_case(path));
      if (it != by_folded_.end()) return it->second;
      map_extension(settings_.extension_map, &path);
    }
    return "";
  }
  // The file whose name, cut at its first "." to 8 characters, is an error entry's file name.
  std::string key_of_short(const std::string& short_name) const {
    auto it = by_short_.find(fold_case(short_name));
    return it == by_short_.end() ? "" : it->second;
  }

 private:
  const AnalysisSettings& settings_;
  std::map<std::string, std::string> by_folded_;
  std::map<std::string, std::string> by_short_;
};

void read_files(const std::vector<std::string>& names, const std::string& prefix, DocApplication* app) {
  for (const std::string& name : names) {
    DocFile file;
    file.key = name;
    file.name = show_text(name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name);
    std::string bytes;
    std::string host;
    file.readable = plat_host_path(name.c_str(), false, &host) && read_whole_file(host, &bytes);
    if (!bytes.empty() && bytes.back() == '\x1a') bytes.pop_back();  // a closing Ctrl-Z
    for (const std::string& raw : split_lines(bytes)) file.lines.push_back({show_text(raw)});
    app->files.push_back(std::move(file));
  }
}

std::string first_word(const std::string& line) {
  const size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return "";
  const size_t end = line.find_first_of(" \t;", i);
  return line.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

// A procedure of a procedure file: its name is the first word of the line after $COMMAND.
void read_procedures(DocApplication* app) {
  for (const DocFile& f : app->files) {
    for (size_t i = 0; i + 1 < f.lines.size(); ++i) {
      const std::string word = first_word(f.lines[i].text);
      if (word.size() < 8 || strncasecmp(word.c_str(), "$COMMAND", 8) != 0) continue;
      const std::string name = first_word(f.lines[i + 1].text);
      if (!name.empty()) app->procedures.push_back({name, f.key, static_cast<int>(i) + 2});
    }
  }
}

std::string shown_file(const std::string& name, const std::string& prefix) {
  return show_text(name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name);
}

void read_references(const ApplicationModel& model, const FileKeys& keys, const std::string& prefix, DocApplication* app) {
  for (const Reference& r : model.references) {
    DocReference ref;
    ref.kind = r.command;
    ref.role = reference_role_name(r.role);
    const bool an_object = r.role == ReferenceRole::kTable || r.role == ReferenceRole::kTableOrView ||
                           r.role == ReferenceRole::kForm || r.role == ReferenceRole::kReport;
    if (an_object) ref.name = show_text(r.name);
    ref.command = show_text(r.command_word);
    // A name in a file (a procedure, menu, screen) names the file apart; any other name is the
    // object itself (a file, or an object of the database).
    if (!r.file.empty()) {
      ref.procedure = show_text(r.name);
      ref.file = shown_file(r.file, prefix);
      ref.file_key = keys.key_of(r.file);
    } else {
      ref.file = shown_file(r.name, prefix);
      const bool a_file = r.role == ReferenceRole::kCommandFile || r.role == ReferenceRole::kFileRead;
      if (a_file) ref.file_key = keys.key_of(r.name);
    }
    ref.calling_key = keys.key_of(r.calling_file);
    ref.line = r.line;
    app->references.push_back(std::move(ref));
    for (const std::string* name : {&r.calling_file, &r.file})
      if (!name->empty())
        if (const std::string key = keys.key_of(*name); !key.empty()) app->key_by_name.emplace(fold_case(show_text(*name)), key);
  }
}

// The words of unmodelled commands the analysis could not place that are names of the database.
void read_unplaced_words(const ApplicationModel& model, const FileKeys& keys, const DocDatabase& db, DocApplication* app) {
  std::unordered_set<std::string> names;
  for (const DocTable& t : db.tables) names.insert(fold_case(t.name));
  for (const DocView& v : db.views) names.insert(fold_case(v.name));
  for (const DocForm& f : db.forms) names.insert(fold_case(f.name));
  for (const DocReport& r : db.reports) names.insert(fold_case(r.name));
  std::string folded;
  for (const UnplacedWord& w : model.unplaced_words) {
    // Most words are plain ASCII, which shows as it is.
    bool plain = true;
    for (char c : w.text) plain = plain && c >= 0x20 && c < 0x7F;
    std::string shown = plain ? std::string() : show_text(w.text);
    fold_case_into(plain ? w.text : shown, &folded);
    if (names.count(folded) != 0) app->unplaced.push_back({plain ? w.text : std::move(shown), keys.key_of(w.calling_file), w.line});
  }
}

void read_call_tree(const ApplicationModel& model, const FileKeys& keys, DocApplication* app) {
  const CallTree& tree = model.tree;
  for (int32_t index : walk_call_tree(tree)) {
    const CallNode& n = tree.nodes[static_cast<size_t>(index)];
    if (!is_flow_kind(n.kind) || !n.text) continue;
    DocCallNode node;
    const size_t blanks = n.text->find_first_not_of(' ');
    node.depth = blanks == std::string::npos ? 0 : static_cast<int>(blanks) / kIndentPerLevel;
    node.line = n.line;
    node.text = show_text(blanks == std::string::npos ? *n.text : n.text->substr(blanks));
    node.calling_key = n.kind == kKindStart ? "" : keys.key_of(n.calling_file.value_or(""));
    node.procedure = show_text(n.procedure.value_or(""));
    node.failed = is_child_kind(n.kind) && n.found == 0;
    if (is_child_kind(n.kind) && !node.failed) node.target_key = keys.key_of(n.file.value_or(""));
    app->call_tree.push_back(std::move(node));
  }
}

void read_errors(const ApplicationModel& model, const FileKeys& keys, DocApplication* app) {
  for (const ErrorEntry& e : model.errors) {
    DocError error;
    error.label = show_text(e.label);
    error.file = show_text(e.source_name.empty() ? e.file_name : e.source_name);
    error.file_key = !e.source_name.empty() ? keys.key_of(e.source_name) : "";
    if (error.file_key.empty()) error.file_key = keys.key_of_short(e.file_name);
    error.line = e.line;
    error.text = show_text(e.statement.empty() ? e.text : e.statement);
    app->errors.push_back(std::move(error));
  }
}

}  // namespace

int gather_application(const VqdocArgs& args, DocModel* model, std::string* why) {
  if (!args.start_file) return kVqdocOk;
  const std::string start_path = absolute_path(*args.start_file);
  if (start_path.empty()) {
    *why = "cannot open the start file " + *args.start_file + ": " + file_error_reason(kDosErrPathNotFound);
    return kVqdocApplication;
  }
  AnalysisSettings settings;
  read_settings(directory_of(start_path), &settings);
  const StartCommand start{args.procedure, base_of(start_path)};
  ApplicationModel analysed;
  switch (analyse_application(start, settings, AnalysisOptions{}, &analysed)) {
    case AnalysisOutcome::kAnalysed:
      break;
    case AnalysisOutcome::kStartNotOpened:
      if (analysed.start_problem == kStartProcedureMissing)
        *why = "the procedure " + *args.procedure + " cannot be found in " + *args.start_file;
      else
        *why = std::string("cannot open the ") + (args.procedure ? "procedure" : "start") + " file " + *args.start_file + ": " +
               (analysed.start_problem.empty() ? file_error_reason(kDosErrFileNotFound) : analysed.start_problem);
      return kVqdocApplication;
    case AnalysisOutcome::kProcedureFileWithoutDollar:
      *why = "the procedure file " + *args.start_file + " does not begin with a $ word";
      return kVqdocApplication;
    case AnalysisOutcome::kCommandFileWithDollar:
      *why = "the command file " + *args.start_file + " begins with a $ word; give the procedure to start as PROCEDURE IN FILE";
      return kVqdocApplication;
    case AnalysisOutcome::kNoMemory:
      *why = "out of memory while analysing the application";
      return kVqdocOutput;
  }
  DocApplication app;
  app.start_command = "RUN " + (args.procedure ? *args.procedure + " IN " + *args.start_file : *args.start_file);
  read_files(analysed.files_read, settings.dir_prefix, &app);
  read_procedures(&app);
  const FileKeys keys(app.files, settings);
  read_references(analysed, keys, settings.dir_prefix, &app);
  read_unplaced_words(analysed, keys, model->database, &app);
  read_call_tree(analysed, keys, &app);
  read_errors(analysed, keys, &app);
  for (const DocFile& f : app.files) app.key_by_name.emplace(fold_case(f.name), f.key);
  model->application = std::move(app);
  return kVqdocOk;
}
