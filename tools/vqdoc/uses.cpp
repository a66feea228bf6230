// tools/vqdoc/uses.cpp: where the command files name the database's tables, views, forms and
// reports. The analysis's references come first: a name a command takes as a table, a view, a
// form or a report (LOAD, ENTER, PRINT, FROM and USING of EDIT, BROWSE, SELECT, DELETE) is a use
// of that object on the line its word begins on, also when it is quoted or the command goes on
// over lines. Where the analysis placed nothing, the words of the lines are scanned: a line names
// an object when one of its words, outside string constants and *( ) comments, is the object's
// name (letter case ignored); words are split where the command language splits them: blanks,
// tabs and the characters ; " , ( ) = + - / > <. A word the analysis placed on its line as
// something else (a command file, a procedure, a menu, a file written, a form where a table has
// the same name) is not taken for the object; one it could not place (a word of a command it does
// not model, such as CHANGE ... IN name) is.
// Guarantees:
//   1. One use per object, file and line, in file order and line order.
//   2. The time is linear in the files' size: each word is looked up once in a map of names.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "tools/vqdoc/gather.h"
#include "tools/vqdoc/site_text.h"

namespace {

bool is_delimiter(char c) {
  switch (c) {
    case ' ': case '\t': case ';': case '"': case ',': case '(': case ')': case '=':
    case '+': case '-': case '/': case '>': case '<': case '\r': case '\n': return true;
    default: return false;
  }
}

struct Named {
  std::string kind, name;
};

// The kinds of object a word placed by the analysis may stand for, as bits.
constexpr unsigned kTableBit = 1, kViewBit = 2, kFormBit = 4, kReportBit = 8, kAnyBit = 15;

unsigned kind_bit(const std::string& kind) {
  if (kind == "table") return kTableBit;
  if (kind == "view") return kViewBit;
  if (kind == "form") return kFormBit;
  return kind == "report" ? kReportBit : 0;
}

// The objects a reference's role names: none for a file, a procedure, a menu, a program ...
unsigned role_bits(const std::string& role) {
  if (role == "table") return kTableBit;
  if (role == "table-or-view") return kTableBit | kViewBit;
  if (role == "form") return kFormBit;
  return role == "report" ? kReportBit : 0;
}

std::string base_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Found {
  size_t file = 0;  // the file's place in the model
  int line = 0;
  const Named* object = nullptr;
};

}  // namespace

void find_uses(DocModel* model) {
  if (!model->application) return;
  std::multimap<std::string, Named> names;
  const DocDatabase& db = model->database;
  for (const DocTable& t : db.tables) names.insert({fold_case(t.name), {"table", t.name}});
  for (const DocView& v : db.views) names.insert({fold_case(v.name), {"view", v.name}});
  for (const DocForm& f : db.forms) names.insert({fold_case(f.name), {"form", f.name}});
  for (const DocReport& r : db.reports) names.insert({fold_case(r.name), {"report", r.name}});
  DocApplication& app = *model->application;
  std::map<std::string, size_t> file_at;
  for (size_t i = 0; i < app.files.size(); ++i) file_at.emplace(app.files[i].key, i);
  std::vector<Found> found;

  // What the analysis placed on a line: per file, line and word (folded), the kinds of object
  // it may stand for (0: none of the database's). Only words that are names of the database
  // are kept.
  std::map<std::tuple<std::string, int, std::string>, unsigned> placed;
  auto place = [&](const std::string& key, int line, const std::string& word, unsigned bits) {
    const std::string folded = fold_case(word);
    if (!word.empty() && names.count(folded) != 0) placed[{key, line, folded}] |= bits;
  };
  for (const DocReference& r : app.references) {
    const auto file = file_at.find(r.calling_key);
    if (file == file_at.end() || r.line <= 0) continue;
    const unsigned bits = role_bits(r.role);
    if (bits != 0) {
      place(r.calling_key, r.line, r.name, bits);
      const auto [from, to] = names.equal_range(fold_case(r.name));
      for (auto it = from; it != to; ++it)
        if (kind_bit(it->second.kind) & bits) found.push_back({file->second, r.line, &it->second});
    } else {
      place(r.calling_key, r.line, r.name, 0);
      if (!r.procedure.empty()) place(r.calling_key, r.line, r.procedure, 0);
      if (!r.file.empty()) place(r.calling_key, r.line, base_of(r.file), 0);
    }
  }
  for (const DocWord& w : app.unplaced) place(w.file_key, w.line, w.text, kAnyBit);
  for (const DocProcedure& p : app.procedures) place(p.file_key, p.line, p.name, 0);

  for (size_t f = 0; f < app.files.size(); ++f) {
    const DocFile& file = app.files[f];
    int comment_depth = 0;
    for (size_t n = 0; n < file.lines.size(); ++n) {
      const std::string& text = file.lines[n].text;
      const int line = static_cast<int>(n) + 1;
      size_t i = 0;
      bool in_string = false;
      while (i < text.size()) {
        const char c = text[i];
        if (comment_depth > 0) {
          comment_depth += c == '(' ? 1 : c == ')' ? -1 : 0;
          ++i;
          continue;
        }
        if (in_string) {
          in_string = c != '"';
          ++i;
          continue;
        }
        if (c == '"') {
          in_string = true;
          ++i;
          continue;
        }
        if (c == '*' && i + 1 < text.size() && text[i + 1] == '(' && (i == 0 || is_delimiter(text[i - 1]))) {
          comment_depth = 1;
          i += 2;
          continue;
        }
        if (is_delimiter(c)) {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < text.size() && !is_delimiter(text[end])) ++end;
        const std::string word = fold_case(text.substr(i, end - i));
        const auto [from, to] = names.equal_range(word);
        if (from != to) {
          const auto at = placed.find({file.key, line, word});
          for (auto it = from; it != to; ++it)
            if (at == placed.end() || (at->second & kind_bit(it->second.kind)) != 0) found.push_back({f, line, &it->second});
        }
        i = end;
      }
    }
  }

  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  std::set<std::tuple<size_t, int, const Named*>> seen;
  for (const Found& u : found)
    if (seen.insert({u.file, u.line, u.object}).second)
      app.uses.push_back({u.object->kind, u.object->name, app.files[u.file].key, u.line});
}
