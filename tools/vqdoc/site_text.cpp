// tools/vqdoc/site_text.cpp: showing, escaping and naming.
#include "tools/vqdoc/site_text.h"

#include <cstdio>

#include "common/visible_text.h"

std::string show_text(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_utf8_text(&out, bytes, is_valid_utf8(bytes));
  return out;
}

void append_html(std::string* out, const std::string& text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\'': entity = "&#39;"; break;
      default: continue;
    }
    out->append(text, from, i - from);
    out->append(entity);
    from = i + 1;
  }
  out->append(text, from, std::string::npos);
}

std::string html(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  append_html(&out, text);
  return out;
}

std::string attribute(const std::string& text) { return html(text); }

std::string markdown_text(const std::string& text) {
  std::string out;
  for (char c : html(text)) {
    if (c == '|' || c == '\\' || c == '*' || c == '_' || c == '`' || c == '[' || c == ']' || c == '#' ||
        c == '~')
      out += '\\';
    out += c;
  }
  return out;
}

std::string fold_case(const std::string& text) {
  std::string out;
  fold_case_into(text, &out);
  return out;
}

void fold_case_into(std::string_view text, std::string* out) {
  out->assign(text);
  for (char& c : *out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

const std::string& PageNames::name_for(const std::string& object) {
  auto found = by_object_.find(object);
  if (found != by_object_.end()) return found->second;
  std::string base;
  for (char c : object) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      base += c;
    } else if (c >= 'A' && c <= 'Z') {
      base += static_cast<char>(c - 'A' + 'a');
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "_%02x", b);
      base += hex;
    }
  }
  if (base.empty()) base = "_";
  // Names that differ only in letter case share a base: the later ones get a number.
  const int n = used_[base]++;
  std::string name = n == 0 ? base : base + "-" + std::to_string(n + 1);
  return by_object_.emplace(object, name).first->second;
}

std::string line_anchor(int line) { return "L" + std::to_string(line); }
