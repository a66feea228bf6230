// tests/lstview/listing_fixture.h: listings for the lstview tests, written in a readable form.
// In the readable form "{XX}" (two capital letters or digits) stands for the four bytes of a
// layout code (17, the letters, 16), "{#hh}" for the byte with hex value hh, and every line end
// for CR LF; a backslash right before a line end means "no line end here". The fixture files in
// tests/lstview/listings/ are hand-made listings in this form, laid out as dictdoc, appxref and
// srclist write theirs.
#ifndef VESPRA_TESTS_LSTVIEW_LISTING_FIXTURE_H
#define VESPRA_TESTS_LSTVIEW_LISTING_FIXTURE_H

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

inline bool fixture_code_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

inline std::string listing_bytes(std::string_view readable) {
  std::string out;
  for (size_t i = 0; i < readable.size(); ++i) {
    const char c = readable[i];
    if (c == '{' && i + 3 < readable.size() && readable[i + 3] == '}' &&
        fixture_code_char(readable[i + 1]) && fixture_code_char(readable[i + 2])) {
      out += '\x11';
      out += readable[i + 1];
      out += readable[i + 2];
      out += '\x10';
      i += 3;
    } else if (c == '{' && i + 4 < readable.size() && readable[i + 1] == '#' &&
               readable[i + 4] == '}' &&
               std::isxdigit(static_cast<unsigned char>(readable[i + 2])) &&
               std::isxdigit(static_cast<unsigned char>(readable[i + 3]))) {
      out += static_cast<char>(
          std::strtol(std::string(readable.substr(i + 2, 2)).c_str(), nullptr, 16));
      i += 4;
    } else if (c == '\\' && i + 1 < readable.size() && readable[i + 1] == '\n') {
      ++i;  // no line end
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

inline std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of tests/lstview/listings/<name> (the readable form turned into a listing).
inline std::string fixture_listing(const std::string& name) {
  return listing_bytes(read_whole_file(VESPRA_SOURCE_DIR "/tests/lstview/listings/" + name));
}

#endif  // VESPRA_TESTS_LSTVIEW_LISTING_FIXTURE_H
