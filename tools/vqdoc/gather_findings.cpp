// tools/vqdoc/gather_findings.cpp: the checker's findings, from `vqlint --json`.
// vqlint is run in the current directory (the application's, where it finds TAVO.CFG) and
// writes nothing. A finding's file is the name the commands write; it is linked to the file the
// analysis read under that name.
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

void gather_findings(const VqdocArgs& args, DocModel* model) {
  if (!args.start_file || !model->application) {
    model->findings_why = "the checker needs the application's start command";
    return;
  }
  const std::string vqlint = tool_program("vqlint");
  if (vqlint.empty()) {
    model->findings_why = "the program vqlint is not installed beside vqdoc";
    return;
  }
  std::vector<std::string> words = {"--json"};
  if (!args.user.empty()) words.insert(words.end(), {"--user", args.user});
  words.push_back(args.database);
  if (args.procedure) words.insert(words.end(), {*args.procedure, "IN", *args.start_file});
  else words.push_back(*args.start_file);
  HelperResult r = run_helper(vqlint, words);
  json doc = json::parse(r.output, nullptr, false);
  if ((r.status != 0 && r.status != 1) || doc.is_discarded() || !doc.contains("findings")) {
    model->findings_why = "vqlint could not check the application (status " + std::to_string(r.status) + ")" +
                          (r.errors.empty() ? "" : ": " + show_text(first_line(r.errors)));
    return;
  }
  model->findings_run = true;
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
