// tools/vqlint/application_facts.cpp: running the analysis and gathering what it recorded.
#include "tools/vqlint/application_facts.h"

#include <memory>
#include <string_view>

#include "appxref/call_tree.h"
#include "appxref/config.h"
#include "appxref/driver.h"
#include "appxref/keywords.h"
#include "appxref/listings.h"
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
void read_configuration(AppxrefConfig* config) {
  // The second try needs dir_prefix, so split_start must have run before. When both tries fail the
  // caller is not told and goes on with the configuration as it stands.
  if (!read_config_file(config, kConfigFile)) read_config_file(config, config->dir_prefix + kConfigFile);
}

// The directory part of a start file (with its separator) and the name after it.
void split_start(const std::string& start_file, std::string* prefix, std::string* name) {
  size_t cut = start_file.find_last_of("/\\:");
  *prefix = cut == std::string::npos ? std::string() : start_file.substr(0, cut + 1);
  *name = cut == std::string::npos ? start_file : start_file.substr(cut + 1);
}

const char* command_word(int16_t kind) {
  switch (kind) {
    case kTokChoose: return "CHOOSE";
    case kTokDisplay: return "DISPLAY";
    case kTokPlayback: return "PLAYBACK";
    case kTokRename: return "RENAME";
    case kTokCopy: return "COPY";
    case kTokType: return "TYPE";
    case kTokEnter: return "ENTER";
    case kTokLoad: return "LOAD";
    default: return "";
  }
}

void add_use(ApplicationFacts* facts, UseKind kind, const std::string& name,
             const std::string& in_file, const std::string& command,
             const std::string& calling_file, int32_t line) {
  facts->uses.push_back({kind, name, in_file, command, calling_file, line});
}

// A name of a kind of object, or every object of the kind when the name is a variable.
void add_object(ApplicationFacts* facts, UseKind kind, const std::string& name,
                const std::string& command, const std::string& calling_file, int32_t line,
                bool* every) {
  // A name held in a variable cannot be looked up, so it gives no use that could be reported as
  // missing. It raises the flag of its kind instead, which later keeps objects of that kind from
  // being listed as unused. LOAD passes null and its variable name is simply dropped.
  if (is_unresolved_name(name)) {
    if (every != nullptr) *every = true;
    return;
  }
  add_use(facts, kind, name, "", command, calling_file, line);
}

// Sorts one call tree node into procedures run, uses or files written. Absent optional fields are
// read as empty strings, so most tests below treat empty as not given.
void take_node(const CallNode& node, ApplicationFacts* facts) {
  const std::string file = node.file.value_or("");
  const std::string procedure = node.procedure.value_or("");
  const std::string caller = node.calling_file.value_or("");
  const bool first = node.text.has_value();  // the second node of COPY and RENAME has no text
  switch (node.kind) {
    case kKindStart:
    case kTokRun:
      // A run without a procedure name is a whole command file, which has no section to mark as
      // reached; it is known through files_read instead.
      if (node.found != 0 && !procedure.empty()) facts->procedures_run.push_back({file, procedure});
      break;
    case kTokChoose:
      if (procedure.empty() || is_unresolved_name(procedure)) break;
      // With a file, the procedure field names a menu inside it. Without one, the same field holds
      // the name of the menu file itself, so it becomes a file use.
      if (node.file.has_value()) add_use(facts, UseKind::kMenu, procedure, file, "CHOOSE", caller, node.line);
      else add_use(facts, UseKind::kFile, procedure, "", "CHOOSE", caller, node.line);
      break;
    case kTokDisplay:
      // DISPLAY keeps a lone file name in the file field, unlike CHOOSE, so the name to test for a
      // variable is the procedure if there is one, else the file.
      if (is_unresolved_name(procedure.empty() ? file : procedure)) break;
      if (!procedure.empty()) add_use(facts, UseKind::kScreen, procedure, file, "DISPLAY", caller, node.line);
      else add_use(facts, UseKind::kFile, file, "", "DISPLAY", caller, node.line);
      break;
    case kTokCopy:
    case kTokRename:
      // COPY A.DAT B.DAT gives two nodes: A.DAT falls through as a file read, B.DAT ends here as a
      // file written. Without this test the target would be checked as a file that must already
      // exist.
      if (!first) {
        facts->files_written.push_back(file);
        break;
      }
      [[fallthrough]];
    case kTokPlayback:
    case kTokType:
    case kTokEnter:
    case kTokLoad:
      if (!is_unresolved_name(file))
        add_use(facts, UseKind::kFile, file, "", command_word(node.kind), caller, node.line);
      break;
    case kTokOutput:
    case kTokRecord:
      facts->files_written.push_back(file);
      break;
    default:
      break;
  }
}

bool is_word(std::string_view word, const char* name) { return match_keyword(word, name, 3); }

// A command outside the grammar, by its words.
void take_other_command(const CommandRecord& command, ApplicationFacts* facts) {
  const std::vector<std::string>& w = command.words;
  if (w.empty()) return;
  const std::string verb = upper(w[0]);
  if (is_word(w[0], "PRINT")) {
    if (w.size() > 1)
      add_object(facts, UseKind::kReport, w[1], verb, command.calling_file, command.line,
                 &facts->every_report);
    return;
  }
  if (!is_word(w[0], "EDIT") && !is_word(w[0], "BROWSE") && !is_word(w[0], "SELECT") &&
      !is_word(w[0], "DELETE"))
    return;
  // Starts after the verb and stops one word early, so w[i + 1] exists; a closing FROM with no
  // name is ignored. EDIT ALL FROM CUST USING CUSTFORM gives a table use of CUST and a form use of
  // CUSTFORM.
  for (size_t i = 1; i + 1 < w.size(); ++i) {
    if (equal_ci(w[i], "FROM"))
      add_object(facts, UseKind::kTableOrView, w[i + 1], verb, command.calling_file,
                 command.line, &facts->every_view);
    else if (equal_ci(w[i], "USING"))
      add_object(facts, UseKind::kForm, w[i + 1], verb, command.calling_file, command.line,
                 &facts->every_form);
  }
}

void take_command(const CommandRecord& command, ApplicationFacts* facts) {
  if (command.kind == 0) {
    take_other_command(command, facts);
    return;
  }
  if (command.words.empty()) return;
  // For the kinds below the first kept word is the object, not the verb as in take_other_command,
  // so the verb is passed on as a literal.
  const std::string& word = command.words[0];
  switch (command.kind) {
    case kTokEnter:
      add_object(facts, UseKind::kForm, word, "ENTER", command.calling_file, command.line,
                 &facts->every_form);
      break;
    case kTokLoad:
      add_object(facts, UseKind::kTable, word, "LOAD", command.calling_file, command.line,
                 nullptr);
      break;
    case kTokChoose:
      if (match_keyword(word, "#FORMS", 3)) facts->every_form = true;
      if (match_keyword(word, "#REPORTS", 3)) facts->every_report = true;
      if (match_keyword(word, "#VIEWS", 3)) facts->every_view = true;
      break;
    default:
      break;
  }
}

}  // namespace

std::string file_path(const ApplicationFacts& facts, const std::string& name) {
  return names_own_directory(name) ? name : facts.config.dir_prefix + name;
}

std::string file_key(const ApplicationFacts& facts, const std::string& name, bool map) {
  std::string opened = name;
  if (map) {
    // map_extension takes the configuration by pointer. It works on a copy, so the facts stay
    // const and nothing it changes there carries over to the next key.
    AppxrefConfig config = facts.config;
    map_extension(&config, &opened);
  }
  std::string path = file_path(facts, opened);
  std::string host;
  if (plat_host_path(path.c_str(), false, &host)) return host;
  // Capitals let a missing file still have one key: TEMP.DAT written by one command and temp.dat
  // read by another meet here even when neither exists yet.
  return upper(path);
}

int read_application_facts(const std::optional<std::string>& procedure,
                           const std::string& start_file, ApplicationFacts* facts) {
  *facts = ApplicationFacts{};
  auto run = std::make_unique<AppxrefRun>();
  std::string name;
  split_start(start_file, &run->config.dir_prefix, &name);
  run->config.call_tree_wanted = true;  // every target followed, every failure listed
  run->config.xref_level = 1;
  read_configuration(&run->config);
  int code = analyse_application(run.get(), procedure, name);
  facts->config = run->config;
  // file_key copies this configuration for each mapped name, so an extension left over from the
  // analysis would otherwise go into every one of those copies.
  facts->config.remembered_extension.clear();
  facts->start_command = run->start.start_command;
  // On failure the caller has the configuration and the start command, but the uses, files and
  // errors stay empty, the analyser's own error list included.
  if (code != 0) return code;
  for (size_t i = 1; i < run->tree.nodes.size(); ++i) take_node(run->tree.nodes[i], facts);
  for (const CommandRecord& command : run->commands) take_command(command, facts);
  facts->files_read = file_list(run.get());
  facts->errors = run->errors.entries;
  return 0;
}
