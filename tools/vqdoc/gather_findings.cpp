// tools/vqdoc/gather_findings.cpp: the checker's findings, from `vqlint --json`.
// vqlint is run in the current directory (the application's, where it finds TAVO.CFG), in the
// background, its report into the work folder. A finding's file is the name the commands write;
// it is linked to the file the analysis read under that name. Read as a user who may not read
// some dictionary tables, vqlint makes the checks it can and names the tables it could not read
// and the checks it left out ("unreadable", "not-checked"), which the site shows.
#include <nlohmann/json.hpp>

#include "tools/vqdoc/gather.h"
#include "tools/vqdoc/helpers.h"
#include "tools/vqdoc/site_text.h"

using nlohmann::json;

namespace {

std::string text_of(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? show_text(it->get<std::string>()) : std::string();
}

}  // namespace

FindingsRun start_findings(const VqdocArgs& args, const std::string& work) {
  FindingsRun run;
  if (!args.start_file) {
    run.why = "the checker needs the application's start command";
    return run;
  }
  const std::string vqlint = tool_program("vqlint");
  if (vqlint.empty()) {
    run.why = "the program vqlint is not installed beside vqdoc";
    return run;
  }
  std::vector<std::string> words = {"--json"};
  if (!args.user.empty()) words.insert(words.end(), {"--user", args.user});
  words.push_back(args.database);
  if (args.procedure) words.insert(words.end(), {*args.procedure, "IN", *args.start_file});
  else words.push_back(*args.start_file);
  run.report = work + "/findings.json";
  run.messages = work + "/findings.err";
  run.handle = start_helper(vqlint, words, "", run.report, run.messages);
  if (run.handle < 0) run.why = "vqlint cannot be started";
  return run;
}

void finish_findings(const FindingsRun& run, DocModel* model) {
  if (run.handle < 0) {
    model->findings_why = run.why;
    return;
  }
  const int status = wait_helper(run.handle);
  std::string report, messages;
  read_whole_file(run.report, &report);
  read_whole_file(run.messages, &messages);
  json doc = json::parse(report, nullptr, false);
  if ((status != 0 && status != 1) || doc.is_discarded() || !doc.contains("findings") || !doc["findings"].is_array()) {
    model->findings_why = "vqlint could not check the application (" + helper_failure(status, messages) + ")";
    return;
  }
  if (!model->application) return;
  model->findings_run = true;
  // What it could not read as this user, and the checks it left out for that.
  for (const auto& [key, list] : {std::pair{"unreadable", &model->findings_unread}, std::pair{"not-checked", &model->findings_not_checked}}) {
    auto it = doc.find(key);
    if (it != doc.end() && it->is_array())
      for (const json& name : *it)
        if (name.is_string()) list->push_back(show_text(name.get<std::string>()));
  }
  const auto& keys = model->application->key_by_name;
  for (const json& f : doc["findings"]) {
    DocFinding finding{text_of(f, "section"), text_of(f, "kind"), text_of(f, "name"), text_of(f, "text"), "",
                       text_of(f, "file"),    text_of(f, "table"), text_of(f, "column"), 0};
    if (f.contains("line") && f["line"].is_number()) finding.line = f["line"].get<int>();
    auto it = keys.find(fold_case(finding.file));
    if (it != keys.end()) finding.file_key = it->second;
    model->findings.push_back(std::move(finding));
  }
}
