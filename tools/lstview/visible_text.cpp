// tools/lstview/visible_text.cpp: UTF-8 check, code page 437 decoding, caret notation, escaping.
#include "tools/lstview/visible_text.h"

#include <cstdint>

namespace {

// Unicode code points of code page 437's bytes 128-255.
constexpr uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Tab is not counted as a control, so it passes through as ordinary text.
bool is_control(unsigned char c) { return (c < 32 && c != '\t') || c == 127; }

// Flipping bit 6 maps 0 to ^@, 1 to ^A and 127 to ^?.
void append_caret(std::string* out, unsigned char c) {
  out->push_back('^');
  out->push_back(static_cast<char>(c ^ 0x40));
}

// Length of the valid UTF-8 sequence at p (at most n bytes), or 0 when there is none.
size_t utf8_sequence(const unsigned char* p, size_t n) {
  // Reads the first byte unchecked, so n must be at least 1.
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  size_t len;
  uint32_t cp;
  // Lead bytes C0 and C1 are left out because they could only encode values below 0x80, which one
  // byte already covers.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; the check also keeps the loop from
  // reading past n.
  if (len > n) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 would decode to 0 in three bytes.
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  // ED A0 80 decodes to D800, a surrogate, and F4 90 80 80 to 0x110000, beyond the last code
  // point. Both are rejected.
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
    // Tested before any decoding, so controls are reported the same way in both encodings.
    if (is_control(c)) {
      on_control(c);
      ++i;
    } else if (c < 0x80) {
      on_text(std::string_view(raw.data() + i, 1));
      ++i;
    } else {
      // Even in UTF-8 mode a byte that starts no valid sequence is decoded from code page 437, and
      // the walk resumes at the next byte. Nothing is dropped, and the text output is valid UTF-8.
      const size_t len = utf8 ? utf8_sequence(p + i, n - i) : 0;
      if (len > 0) {
        on_text(std::string_view(raw.data() + i, len));
        i += len;
      } else {
        decoded.clear();
        // Byte 0x82 picks index 2, which is U+00E9. The buffer is reused for each character, so
        // on_text must not keep the view it receives.
        append_code_point(&decoded, kCp437High[c - 0x80]);
        on_text(decoded);
        ++i;
      }
    }
  }
}

}  // namespace

void append_code_point(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 gives C3 A9: the top bits are 3 and the low six bits are 0x29.
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+2500 gives E2 94 80, its bits split 4, 6 and 6.
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Empty input counts as valid.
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
  // Bytes above 127 are copied undecoded, so the output keeps the encoding of the input.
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

void append_html_text(std::string* out, std::string_view raw, bool utf8) {
  walk_text(
      raw, utf8,
      [out](std::string_view s) {
        // walk_text() passes exactly one character per call, so looking at the first byte is
        // enough. The lead byte of a longer sequence is at least 0x80 and matches none of these
        // cases.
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
        // The caret pair needs no escaping, since flipping bit 6 of a control byte gives only
        // characters from @ to _ or the question mark.
        out->append("<span class=\"ctl\">");
        append_caret(out, c);
        out->append("</span>");
      });
}

// Only the space character is trimmed, not tabs. The result is a view into text, so the caller's
// string must outlive it.
std::string_view trim_blanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}
