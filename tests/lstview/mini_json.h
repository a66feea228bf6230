// tests/lstview/mini_json.h: just enough JSON for the browser test to read what headless
// Chromium answers over its DevTools pipe: objects, arrays, strings (escapes and \u pairs as
// UTF-8), numbers, true, false and null. A text that is not JSON parses to false.
#ifndef VESPRA_TESTS_LSTVIEW_MINI_JSON_H
#define VESPRA_TESTS_LSTVIEW_MINI_JSON_H

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/code_page_437.h"
#include "common/visible_text.h"

// Parses JSON by recursive descent into a tree of Json nodes and quotes strings for the requests
// going the other way. The reader moves a single position through the text, and each nested value
// fills its own node. kind tells which member holds the value; the others keep their defaults.
// Results are appended to the node passed in, so it must be a fresh one.
struct Json {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;                           // kArray
  std::vector<std::pair<std::string, Json>> fields;  // kObject

  // The field's value, or a null value when there is none.
  const Json& operator[](std::string_view key) const {
    // One shared null value lets lookups be chained: p["entry"]["level"].string is just empty when
    // either field is absent. With duplicate keys the first one wins.
    static const Json kMissing;
    for (const auto& f : fields)
      if (f.first == key) return f.second;
    return kMissing;
  }
  // Tells an absent field from one that is null, which operator[] cannot.
  bool has(std::string_view key) const {
    for (const auto& f : fields)
      if (f.first == key) return true;
    return false;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}
  // Only blanks may follow the value, so "{} x" fails. After a failure *out may be partly filled.
  bool read(Json* out) {
    if (!value(out, 0)) return false;
    blanks();
    return at_ == s_.size();
  }

 private:
  void blanks() {
    while (at_ < s_.size() &&
           (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t'))
      ++at_;
  }
  bool word(std::string_view w) {
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  bool hex4(unsigned* out) {
    if (at_ + 4 > s_.size()) return false;
    *out = static_cast<unsigned>(std::strtoul(std::string(s_.substr(at_, 4)).c_str(), nullptr, 16));
    at_ += 4;
    return true;
  }
  bool string(std::string* out) {
    if (!word("\"")) return false;
    while (at_ < s_.size() && s_[at_] != '"') {
      char c = s_[at_++];
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (at_ >= s_.size()) return false;
      c = s_[at_++];
      switch (c) {
        case 'n':
          out->push_back('\n');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 'b':
          out->push_back('\b');
          break;
        case 'f':
          out->push_back('\f');
          break;
        case 'u': {
          unsigned cp;
          if (!hex4(&cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00 && word("\\u")) {
            unsigned low;
            if (!hex4(&low)) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default:
          out->push_back(c);
          break;  // " \ /
      }
    }
    return word("\"");
  }
  bool value(Json* out, int depth) {
    if (depth > 64) return false;
    blanks();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') {
      out->kind = Json::kObject;
      ++at_;
      blanks();
      if (word("}")) return true;
      do {
        blanks();
        std::pair<std::string, Json> f;
        if (!string(&f.first)) return false;
        blanks();
        if (!word(":") || !value(&f.second, depth + 1)) return false;
        out->fields.push_back(std::move(f));
        blanks();
      } while (word(","));
      return word("}");
    }
    if (c == '[') {
      out->kind = Json::kArray;
      ++at_;
      blanks();
      if (word("]")) return true;
      do {
        out->items.emplace_back();
        if (!value(&out->items.back(), depth + 1)) return false;
        blanks();
      } while (word(","));
      return word("]");
    }
    if (c == '"') {
      out->kind = Json::kString;
      return string(&out->string);
    }
    if (word("true")) return out->kind = Json::kBool, out->boolean = true, true;
    if (word("false")) return out->kind = Json::kBool, true;
    if (word("null")) return true;
    const char* begin = s_.data() + at_;
    char* end = nullptr;
    const std::string rest(begin, s_.size() - at_ < 40 ? s_.size() - at_ : 40);
    out->number = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    out->kind = Json::kNumber;
    at_ += static_cast<size_t>(end - rest.c_str());
    return true;
  }

  // A view, not a copy: the text must outlive the reader.
  std::string_view s_;
  size_t at_ = 0;
};

// A JSON string literal for text.
inline std::string json_quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out.push_back(kHex[(c >> 4) & 0xF]);
      out.push_back(kHex[c & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

#endif  // VESPRA_TESTS_LSTVIEW_MINI_JSON_H
