// tools/vqlint/findings.h: what vqlint finds, and the one order in which it reports it.
// A finding belongs to one section (a kind of finding), names what it is about (kind and name)
// and where it comes from: an application file and line, or a table and column of the
// dictionary, or both empty for an object as a whole (a form that no command enters).
// Guarantees:
//   1. sort_findings() gives one order for any order of input: by section, kind, file (letter
//      case ignored, then exactly), line, table, column, name and text; findings equal in every
//      field are kept once.
//   2. The section names are the report's keys and never change: dangling, not-followed, unused,
//      dictionary, hints, syntax.
#ifndef VESPRA_TOOLS_VQLINT_FINDINGS_H
#define VESPRA_TOOLS_VQLINT_FINDINGS_H

#include <cstdint>
#include <string>
#include <vector>

enum class Section : int {
  kDangling = 0,    // the application names what the database or its files do not have
  kNotFollowed,     // RUN, INPUT and QUIT TO targets the analysis could not follow
  kUnused,          // objects that no command reaches from the start command
  kDictionary,      // the dictionary names what it does not have
  kHints,           // indexes without use, and conditions without an index
  kSyntax,          // the analyser's syntax errors
};
constexpr int kSectionCount = 6;

struct Finding {
  Section section = Section::kDangling;
  std::string kind;    // what the finding is about: "form", "rule", "missing-file", ...
  std::string name;    // the object named ("" when it has none)
  std::string file;    // the application file that holds the statement, as written there
  int32_t line = 0;    // its line (with file)
  std::string table;   // the dictionary's object the defect belongs to: the table a rule names
                       // (or checks), a computed column's table, the view, form or report
  std::string column;  // the column concerned (the computed column, the view's column, ...)
  std::string text;    // what is wrong, one line
};

// The section's key ("dangling", ...) and its title in the text report.
const char* section_key(Section section);
const char* section_title(Section section);

// Sorts the findings into the report order and drops repeated ones.
void sort_findings(std::vector<Finding>* findings);

#endif  // VESPRA_TOOLS_VQLINT_FINDINGS_H
