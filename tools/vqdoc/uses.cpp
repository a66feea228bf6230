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
#include <string_view>
#include <unordered_map>
#include <vector>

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

// A file name without its folders.
std::string_view base_of(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// What the analysis says about one file: the words it placed on a line (only those that are
// names of the database) with the kinds of object each may stand for, and the uses its
// references make, by line.
struct FileFacts {
  std::map<std::pair<int, std::string>, unsigned> placed;
  std::vector<std::pair<int, const Named*>> named;
};

}  // namespace

void find_uses(DocModel* model) {
  if (!model->application) return;
  std::unordered_multimap<std::string, Named> names;
  const DocDatabase& db = model->database;
  for (const DocTable& t : db.tables) names.insert({fold_case(t.name), {"table", t.name}});
  for (const DocView& v : db.views) names.insert({fold_case(v.name), {"view", v.name}});
  for (const DocForm& f : db.forms) names.insert({fold_case(f.name), {"form", f.name}});
  for (const DocReport& r : db.reports) names.insert({fold_case(r.name), {"report", r.name}});
  DocApplication& app = *model->application;
  std::unordered_map<std::string, size_t> file_at;
  for (size_t i = 0; i < app.files.size(); ++i) file_at.emplace(app.files[i].key, i);
  std::vector<FileFacts> facts(app.files.size());
  std::string folded;  // one buffer for every word folded
  auto place = [&](FileFacts* file, int line, std::string_view word, unsigned bits) {
    fold_case_into(word, &folded);
    if (!word.empty() && names.count(folded) != 0) file->placed[{line, folded}] |= bits;
  };
  for (const DocReference& r : app.references) {
    const auto at = file_at.find(r.calling_key);
    if (at == file_at.end() || r.line <= 0) continue;
    FileFacts& file = facts[at->second];
    const unsigned bits = role_bits(r.role);
    if (bits == 0) {  // a file, a procedure, a menu, a program ... named in place of an object
      if (!r.procedure.empty()) place(&file, r.line, r.procedure, 0);
      if (!r.file.empty()) place(&file, r.line, base_of(r.file), 0);
      continue;
    }
    if (r.name.empty()) continue;
    place(&file, r.line, r.name, bits);
    const auto [from, to] = names.equal_range(folded);
    for (auto it = from; it != to; ++it)
      if (kind_bit(it->second.kind) & bits) file.named.push_back({r.line, &it->second});
  }
  for (const DocWord& w : app.unplaced)
    if (const auto at = file_at.find(w.file_key); at != file_at.end()) place(&facts[at->second], w.line, w.text, kAnyBit);
  for (const DocProcedure& p : app.procedures)
    if (const auto at = file_at.find(p.file_key); at != file_at.end()) place(&facts[at->second], p.line, p.name, 0);

  for (size_t f = 0; f < app.files.size(); ++f) {
    const DocFile& file = app.files[f];
    FileFacts& known = facts[f];
    std::stable_sort(known.named.begin(), known.named.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t next_named = 0;
    int comment_depth = 0;
    for (size_t n = 0; n < file.lines.size(); ++n) {
      const std::string& text = file.lines[n].text;
      const int line = static_cast<int>(n) + 1;
      const size_t line_uses = app.uses.size();
      auto use = [&](const Named& object) {  // once per object and line
        for (size_t u = line_uses; u < app.uses.size(); ++u)
          if (app.uses[u].kind == object.kind && app.uses[u].name == object.name) return;
        app.uses.push_back({object.kind, object.name, file.key, line});
      };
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
        fold_case_into(std::string_view(text).substr(i, end - i), &folded);
        const auto [from, to] = names.equal_range(folded);
        if (from != to) {
          const auto placed = known.placed.find({line, folded});
          for (auto it = from; it != to; ++it)
            if (placed == known.placed.end() || (placed->second & kind_bit(it->second.kind)) != 0) use(it->second);
        }
        i = end;
      }
      while (next_named < known.named.size() && known.named[next_named].first < line) ++next_named;
      for (; next_named < known.named.size() && known.named[next_named].first == line; ++next_named) use(*known.named[next_named].second);
    }
  }
}
