// tools/lstview/findings_report.cpp: reading a vqlint JSON report.
#include "tools/lstview/findings_report.h"

#include <nlohmann/json.hpp>

namespace {

// Turns the bytes of a JSON report into a FindingsReport and lists the sections its findings are
// grouped under. Parsing fills a local report and moves it to the caller only after every finding
// is read, so one bad finding rejects the whole report. The section list starts as a copy of this
// table, in this order.
const FindingsSection kKnownSections[] = {
    {"dangling", "Dangling names"},      {"not-followed", "Targets not followed"},
    {"unused", "Unused objects"},        {"dictionary", "Dictionary defects"},
    {"hints", "Index hints"},            {"syntax", "Syntax errors"},
};

// A string member, "" when it is missing; false when it is there but no string.
bool text_member(const nlohmann::json& object, const char* key, std::string* out) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

bool read_finding(const nlohmann::json& item, ReportedFinding* f) {
  if (!item.is_object()) return false;
  for (auto [key, out] : {std::pair{"section", &f->section}, std::pair{"kind", &f->kind},
                          std::pair{"name", &f->name}, std::pair{"text", &f->text},
                          std::pair{"file", &f->file}, std::pair{"table", &f->table},
                          std::pair{"column", &f->column}})
    if (!text_member(item, key, out)) return false;
  auto line = item.find("line");
  if (line != item.end()) {
    // A line of 12.0, "12" or null rejects the finding; a missing line leaves 0.
    if (!line->is_number_integer()) return false;
    f->line = line->get<int64_t>();
  }
  // text_member() accepts a missing section as "", so it is refused here: findings are grouped by
  // this key.
  return !f->section.empty();
}

}  // namespace

bool parse_findings_report(const std::string& name, std::string_view bytes, FindingsReport* report) {
  *report = FindingsReport{};
  // With exceptions off, malformed input gives a discarded value, which the object test below
  // turns away.
  const nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!json.is_object()) return false;
  auto findings = json.find("findings");
  // "counts" only has to be present; its value is not read.
  if (findings == json.end() || !findings->is_array() || !json.contains("counts")) return false;
  FindingsReport r;
  r.name = name;
  if (!text_member(json, "database", &r.database) || !text_member(json, "start", &r.start) ||
      !text_member(json, "user", &r.user))
    return false;
  for (const nlohmann::json& item : *findings) {
    ReportedFinding f;
    if (!read_finding(item, &f)) return false;
    r.findings.push_back(std::move(f));
  }
  *report = std::move(r);
  return true;
}

std::vector<FindingsSection> findings_sections(const FindingsReport& report) {
  std::vector<FindingsSection> sections(std::begin(kKnownSections), std::end(kKnownSections));
  for (const ReportedFinding& f : report.findings) {
    bool known = false;
    // The search includes sections added by earlier findings, so two findings under a new key "x"
    // add one section, seven in all.
    for (const FindingsSection& s : sections) known = known || s.key == f.section;
    if (!known) sections.push_back({f.section, f.section});
  }
  return sections;
}
