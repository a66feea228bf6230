// tools/vqdoc/uses.cpp: where the command files name the database's tables, views, forms and
// reports. A line names an object when one of its words, outside string constants and *( )
// comments, is the object's name (letter case ignored). Words are split where the command
// language splits them: blanks, tabs and the characters ; " , ( ) = + - / > <.
// Guarantees:
//   1. One use per object, file and line, in file order and line order.
//   2. The time is linear in the files' size: each word is looked up once in a map of names.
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
  for (const DocFile& file : app.files) {
    int comment_depth = 0;
    for (size_t n = 0; n < file.lines.size(); ++n) {
      const std::string& text = file.lines[n].text;
      std::set<std::pair<std::string, std::string>> on_line;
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
        const auto [from, to] = names.equal_range(fold_case(text.substr(i, end - i)));
        for (auto it = from; it != to; ++it)
          if (on_line.insert({it->second.kind, it->second.name}).second)
            app.uses.push_back({it->second.kind, it->second.name, file.key, static_cast<int>(n) + 1});
        i = end;
      }
    }
  }
}
