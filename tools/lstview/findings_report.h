// tools/lstview/findings_report.h: a vqlint report (its JSON form), as the application page
// shows it.
// The report is one JSON object with "database", "start", "user", "total", "counts" and
// "findings": objects with "section", "kind", "name", "text" and, when they apply, "file" and
// "line" (a command) or "table" and "column" (the dictionary).
// Guarantees:
//   1. parse_findings_report() accepts only such an object and never throws: any other bytes
//      (other JSON, damaged JSON, a listing) give false and leave *report empty.
//   2. The texts are kept as the report holds them (UTF-8).
#ifndef VESPRA_TOOLS_LSTVIEW_FINDINGS_REPORT_H
#define VESPRA_TOOLS_LSTVIEW_FINDINGS_REPORT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReportedFinding {
  std::string section;  // "dangling", "not-followed", "unused", "dictionary", "hints", "syntax"
  std::string kind;
  std::string name;
  std::string text;
  std::string file;     // with line, for a command
  int64_t line = 0;
  std::string table;
  std::string column;
};

struct FindingsReport {
  std::string name;      // the report's file name, as given
  std::string database;
  std::string start;
  std::string user;
  std::vector<ReportedFinding> findings;
};

bool parse_findings_report(const std::string& name, std::string_view bytes, FindingsReport* report);

// The sections of a report in their order, with their titles; a section the table does not
// know comes after them under its own key.
struct FindingsSection {
  std::string key;
  std::string title;
};
std::vector<FindingsSection> findings_sections(const FindingsReport& report);

#endif  // VESPRA_TOOLS_LSTVIEW_FINDINGS_REPORT_H
