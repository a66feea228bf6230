// analysis/references.cpp: the objects that commands outside the grammar name, and role names.
#include "analysis/references.h"

#include "analysis/keywords.h"
#include "analysis/text_compare.h"

namespace {

constexpr int kVerbLetters = 3;  // PRI is PRINT, EDI EDIT, as the command language takes them

bool is_verb(const std::string& word, const char* name) {
  return match_keyword(word, name, kVerbLetters);
}

void add(ReferenceRole role, const std::string& verb, const std::string& name,
         const std::string& calling_file, int32_t line, std::vector<Reference>* out) {
  Reference ref;
  ref.role = role;
  ref.command_word = verb;
  ref.name = name;
  ref.calling_file = calling_file;
  ref.line = line;
  out->push_back(std::move(ref));
}

}  // namespace

void add_unmodelled_references(const std::vector<std::string>& words,
                               const std::string& calling_file, int32_t line,
                               std::vector<Reference>* out) {
  if (words.empty()) return;
  const std::string verb = upper_text(words[0]);
  if (is_verb(words[0], "PRINT")) {
    if (words.size() > 1) add(ReferenceRole::kReport, verb, words[1], calling_file, line, out);
    return;
  }
  if (!is_verb(words[0], "EDIT") && !is_verb(words[0], "BROWSE") &&
      !is_verb(words[0], "SELECT") && !is_verb(words[0], "DELETE"))
    return;
  for (size_t i = 1; i + 1 < words.size(); ++i) {
    if (equal_ci(words[i], "FROM"))
      add(ReferenceRole::kTableOrView, verb, words[i + 1], calling_file, line, out);
    else if (equal_ci(words[i], "USING"))
      add(ReferenceRole::kForm, verb, words[i + 1], calling_file, line, out);
  }
}

const char* reference_role_name(ReferenceRole role) {
  switch (role) {
    case ReferenceRole::kCommandFile: return "run";
    case ReferenceRole::kProgram: return "program";
    case ReferenceRole::kFileRead: return "read";
    case ReferenceRole::kFileWritten: return "write";
    case ReferenceRole::kMenu: return "menu";
    case ReferenceRole::kScreen: return "screen";
    case ReferenceRole::kForm: return "form";
    case ReferenceRole::kReport: return "report";
    case ReferenceRole::kTable: return "table";
    case ReferenceRole::kTableOrView: return "table-or-view";
    case ReferenceRole::kObjectList: return "object-list";
    case ReferenceRole::kOther: return "other";
  }
  return "";
}
