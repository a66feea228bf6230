// analysis/references.cpp: the objects that commands outside the grammar name, and role names.
#include "analysis/references.h"

#include "analysis/keywords.h"
#include "analysis/text_compare.h"

namespace {

constexpr int kVerbLetters = 3;  // PRI is PRINT, EDI EDIT, as the command language takes them

bool is_verb(const std::string& word, const char* name) {
  return match_keyword(word, name, kVerbLetters);
}

void add(ReferenceRole role, const std::string& verb, const CommandWord& name,
         const std::string& calling_file, std::vector<Reference>* out) {
  Reference ref;
  ref.role = role;
  ref.command_word = verb;
  ref.name = name.text;
  ref.calling_file = calling_file;
  ref.line = name.line;
  out->push_back(std::move(ref));
}

// A word of the command language (FROM, USING), not a string that spells it.
bool is_word(const CommandWord& word, const char* keyword) {
  return !word.quoted && !word.single && equal_ci(word.text, keyword);
}

// What the words name: the report of PRINT; the table or view after FROM and the form after
// USING of EDIT, BROWSE, SELECT and DELETE. taken[i] tells that word i is such a name.
void add_named_objects(const std::vector<CommandWord>& words, const std::string& calling_file,
                       std::vector<bool>* taken, std::vector<Reference>* out) {
  const std::string verb = upper_text(words[0].text);
  if (is_verb(words[0].text, "PRINT")) {
    if (words.size() > 1) {
      add(ReferenceRole::kReport, verb, words[1], calling_file, out);
      (*taken)[1] = true;
    }
    return;
  }
  if (!is_verb(words[0].text, "EDIT") && !is_verb(words[0].text, "BROWSE") &&
      !is_verb(words[0].text, "SELECT") && !is_verb(words[0].text, "DELETE"))
    return;
  for (size_t i = 1; i + 1 < words.size(); ++i) {
    if (is_word(words[i], "FROM")) {
      add(ReferenceRole::kTableOrView, verb, words[i + 1], calling_file, out);
      (*taken)[i + 1] = true;
    } else if (is_word(words[i], "USING")) {
      add(ReferenceRole::kForm, verb, words[i + 1], calling_file, out);
      (*taken)[i + 1] = true;
    }
  }
}

}  // namespace

void add_unmodelled_references(const std::vector<CommandWord>& words,
                               const std::string& calling_file, std::vector<Reference>* refs,
                               std::vector<UnplacedWord>* unplaced) {
  if (words.empty()) return;
  std::vector<bool> taken(words.size(), false);
  add_named_objects(words, calling_file, &taken, refs);
  for (size_t i = 1; i < words.size(); ++i)
    if (!taken[i] && !words[i].single && !words[i].text.empty())
      unplaced->push_back({words[i].text, calling_file, words[i].line});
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
