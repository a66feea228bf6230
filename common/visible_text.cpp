// common/visible_text.cpp: UTF-8 check, code page 437 decoding, caret notation, escaping.
#include "common/visible_text.h"

#include <cstdint>

#include "common/code_page_437.h"

namespace {

bool is_control(unsigned char c) { return (c < 32 && c != '\t') || c == 127; }

void append_caret(std::string* out, unsigned char c) {
  out->push_back('^');
  out->push_back(static_cast<char>(c ^ 0x40));
}

// Length of the valid UTF-8 sequence at p (at most n bytes), or 0 when there is none.
size_t utf8_sequence(const unsigned char* p, size_t n) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  size_t len;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  if (len > n) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return len;
}

// Walks raw as UTF-8 text: each control byte goes to on_control, every other character (decoded
// from code page 437 unless utf8) to on_text as UTF-8 bytes.
template <typename Text, typename Control>
void walk_text(std::string_view raw, bool utf8, Text on_text, Control on_control) {
  const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
  const size_t n = raw.size();
  std::string decoded;
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (is_control(c)) {
      on_control(c);
      ++i;
    } else if (c < 0x80) {
      on_text(std::string_view(raw.data() + i, 1));
      ++i;
    } else {
      const size_t len = utf8 ? utf8_sequence(p + i, n - i) : 0;
      if (len > 0) {
        on_text(std::string_view(raw.data() + i, len));
        i += len;
      } else {
        decoded.clear();
        append_utf8(&decoded, cp437_code_point(c));
        on_text(decoded);
        ++i;
      }
    }
  }
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t len = utf8_sequence(p + i, bytes.size() - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

void append_plain_text(std::string* out, std::string_view raw) {
  for (char ch : raw) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_control(c))
      append_caret(out, c);
    else
      out->push_back(ch);
  }
}

void append_utf8_text(std::string* out, std::string_view raw, bool utf8) {
  walk_text(
      raw, utf8, [out](std::string_view s) { out->append(s); },
      [out](unsigned char c) { append_caret(out, c); });
}

void append_escaped_utf8_text(std::string* out, std::string_view raw, bool utf8) {
  auto escape = [out](unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out->append("\\x");
    out->push_back(kHex[c >> 4]);
    out->push_back(kHex[c & 0xF]);
  };
  walk_text(
      raw, utf8,
      [out, &escape](std::string_view s) {
        if (s[0] == '\t') escape('\t');
        else out->append(s);
      },
      escape);
}

void append_html_text(std::string* out, std::string_view raw, bool utf8) {
  walk_text(
      raw, utf8,
      [out](std::string_view s) {
        switch (s[0]) {
          case '&':
            out->append("&amp;");
            break;
          case '<':
            out->append("&lt;");
            break;
          case '>':
            out->append("&gt;");
            break;
          case '"':
            out->append("&quot;");
            break;
          default:
            out->append(s);
            break;
        }
      },
      [out](unsigned char c) {
        out->append("<span class=\"ctl\">");
        append_caret(out, c);
        out->append("</span>");
      });
}

std::string_view trim_blanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}
