// tools/vqlint/report.cpp: the text and JSON reports.
#include "tools/vqlint/report.h"

#include <nlohmann/json.hpp>

#include "common/visible_text.h"

namespace {

// Where a finding comes from, as the text report shows it.
std::string where(const Finding& f) {
  // The file takes precedence, so a finding that has both a file and a table shows only
  // "FILE:LINE".
  if (!f.file.empty()) return f.file + ":" + std::to_string(f.line);
  if (!f.table.empty() && !f.column.empty()) return f.table + "." + f.column;
  return f.table;
}

// A text of the database or the command files as a JSON string: UTF-8 as it is, other bytes
// as code page 437, control bytes in caret notation.
std::string json_text(const std::string& raw) {
  std::string out;
  // Validity is tested on the whole text, so the choice of encoding is made once per string and
  // not byte by byte.
  append_utf8_text(&out, raw, is_valid_utf8(raw));
  return out;
}

}  // namespace

std::string report_text(const std::string& raw) {
  bool plain = true;  // printable ASCII, as nearly every name and statement is: shown as it is
  for (char c : raw) plain = plain && c >= 0x20 && c < 0x7F;
  if (plain) return raw;
  std::string out;
  append_escaped_utf8_text(&out, raw, is_valid_utf8(raw));
  return out;
}

std::string render_text_report(const ReportHeading& heading, const std::vector<Finding>& findings) {
  std::string out = "vqlint: database " + report_text(heading.database) + " checked with " +
                    report_text(heading.start);
  if (!heading.user.empty()) out += " as user " + report_text(heading.user);
  out += "\n";
  if (!heading.unreadable.empty()) {
    std::string names, checks;
    for (const std::string& t : heading.unreadable) names += (names.empty() ? "" : ", ") + t;
    for (Check c : heading.left_out) checks += (checks.empty() ? "" : ", ") + std::string(check_words(c));
    out += "\nNot read: " + names + ": this user may not read them; give --user OWNER (the"
           " database's owner) to read them\n";
    if (!checks.empty()) out += "Not checked: " + checks + "\n";
  }
  size_t next = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const Section section = static_cast<Section>(s);
    size_t end = next;
    while (end < findings.size() && findings[end].section == section) ++end;
    out += "\n" + std::string(section_title(section)) + ": " + std::to_string(end - next) + "\n";
    if (end == next) out += "  none\n";
    for (; next < end; ++next) {
      const Finding& f = findings[next];
      std::string place = report_text(where(f));
      out += "  [" + f.kind + "] " + (place.empty() ? "" : place + "  ") + report_text(f.text) + "\n";
    }
  }
  out += "\nFindings: " + std::to_string(findings.size()) + "\n";
  return out;
}

std::string render_json_report(const ReportHeading& heading, const std::vector<Finding>& findings) {
  nlohmann::json report;
  report["database"] = json_text(heading.database);
  report["start"] = json_text(heading.start);
  report["user"] = json_text(heading.user);
  report["total"] = findings.size();
  nlohmann::json counts = nlohmann::json::object();
  for (int s = 0; s < kSectionCount; ++s) counts[section_key(static_cast<Section>(s))] = 0;
  nlohmann::json list = nlohmann::json::array();
  for (const Finding& f : findings) {
    counts[section_key(f.section)] = counts[section_key(f.section)].get<int>() + 1;
    nlohmann::json item;
    item["section"] = section_key(f.section);
    item["kind"] = f.kind;
    item["name"] = json_text(f.name);
    item["text"] = json_text(f.text);
    if (!f.file.empty()) {
      item["file"] = json_text(f.file);
      item["line"] = f.line;
    }
    if (!f.table.empty()) item["table"] = json_text(f.table);
    if (!f.column.empty()) item["column"] = json_text(f.column);
    list.push_back(std::move(item));
  }
  report["counts"] = std::move(counts);
  nlohmann::json unreadable = nlohmann::json::array();
  for (const std::string& t : heading.unreadable) unreadable.push_back(json_text(t));
  nlohmann::json left_out = nlohmann::json::array();
  for (Check c : heading.left_out) left_out.push_back(check_key(c));
  report["unreadable"] = std::move(unreadable);
  report["not-checked"] = std::move(left_out);
  report["findings"] = std::move(list);
  return report.dump(2) + "\n";
}
