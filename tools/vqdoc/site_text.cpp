// tools/vqdoc/site_text.cpp: showing, escaping and naming.
#include "tools/vqdoc/site_text.h"

#include <iconv.h>

#include <cstdio>

namespace {

bool valid_utf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (more < 0 || (more == 1 && c < 0xC2) || i + static_cast<size_t>(more) >= s.size() + 1 - (more > 0))
      return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

// Code page 437 bytes as UTF-8, through the C library's converter; a byte it cannot take is
// shown as the replacement character.
std::string from_cp437(const std::string& bytes) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
    return out;
  }
  for (char c : bytes) {
    char in_byte = c;
    char buffer[8];
    char* in = &in_byte;
    char* to = buffer;
    size_t in_left = 1, out_left = sizeof buffer;
    if (iconv(cd, &in, &in_left, &to, &out_left) == static_cast<size_t>(-1)) out += "\xEF\xBF\xBD";
    else out.append(buffer, sizeof buffer - out_left);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string show_text(const std::string& bytes) {
  const std::string text = valid_utf8(bytes) ? bytes : from_cp437(bytes);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == 0x7F) out += "^?";
    else if (b < 0x20 && c != '\t') out += {'^', static_cast<char>(b + 0x40)};
    else out += c;
  }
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
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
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
