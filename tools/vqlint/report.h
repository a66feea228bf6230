// tools/vqlint/report.h: the two forms of vqlint's report.
// Text: a heading line naming the database and the start command; when the user may not read
// some dictionary tables, a line naming them with the remedy (--user OWNER) and a line naming
// the checks left out; then every section in its fixed order with its title and count and one
// line per finding (indented; its kind in brackets, where it comes from: "FILE:LINE",
// "TABLE.COLUMN", "TABLE" or nothing for an object as a whole; then what is wrong); a closing
// line with the total. JSON: one object {"database", "start", "user", "total", "counts":
// {section: n}, "unreadable": [table], "not-checked": [check key], "findings": [{"section",
// "kind", "name", "file", "line", "table", "column", "text"}]} with "file" and "line" for every
// finding that has a place in a command file, "table" and "column" only when given; keys in
// alphabetical order, two-blank indentation, a line end at the end.
// Guarantees:
//   1. Both forms list the findings in the order given (sorted by the caller) and nothing else
//      varies between runs: no dates, no times, no paths but those given.
//   2. The JSON is valid UTF-8: bytes of names that are not UTF-8 are taken as code page 437,
//      control bytes in caret notation (^[).
//   3. The text report writes no control byte of a name, statement or path: each is written as
//      \xNN (a tab too), the other bytes as in the JSON, so a report cannot drive a terminal and
//      every finding stays on its line.
#ifndef VESPRA_TOOLS_VQLINT_REPORT_H
#define VESPRA_TOOLS_VQLINT_REPORT_H

#include <string>
#include <vector>

#include "tools/vqlint/coverage.h"
#include "tools/vqlint/findings.h"

struct ReportHeading {
  std::string database;  // as given
  std::string start;     // the start command, "RUN x" or "RUN x IN y"
  std::string user;      // "" for the library's default user
  std::vector<std::string> unreadable;  // the system tables this user may not read, by name
  std::vector<Check> left_out;          // the checks that rest on them
};

// A text of the database or the command files as the text report (and a message on standard
// error) shows it: UTF-8 as it is, other bytes as code page 437, control bytes as \xNN.
std::string report_text(const std::string& raw);

std::string render_text_report(const ReportHeading& heading, const std::vector<Finding>& findings);
std::string render_json_report(const ReportHeading& heading, const std::vector<Finding>& findings);

#endif  // VESPRA_TOOLS_VQLINT_REPORT_H
