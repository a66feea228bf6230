// tools/vqdict/text_encoding.h: the text of a database as vqdict writes it.
// Names and values in a VESPRA database are DOS text: bytes of code page 437. Everything vqdict
// writes (JSON, DOT, CSV, SQLite) is Unicode, so each byte becomes its code-page character in
// UTF-8; the bytes below 0x80 stay as they are (control characters included: the writers escape
// them as their formats require).
// Guarantees:
//   1. The conversion is one to one: two different byte strings never give the same text.
//   2. The result is always valid UTF-8, whatever the bytes.
#ifndef VESPRA_TOOLS_VQDICT_TEXT_ENCODING_H
#define VESPRA_TOOLS_VQDICT_TEXT_ENCODING_H

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of a code-page-437 byte.
uint32_t cp437_code_point(uint8_t byte);
// The bytes as UTF-8 text.
std::string utf8_from_dos(std::string_view bytes);
// Appends the bytes as UTF-8 text to *out.
void append_utf8_from_dos(std::string_view bytes, std::string* out);
// True when no byte is 0x80 or above (the text is the same in both encodings).
bool is_plain_ascii(std::string_view bytes);
// The bytes as a name of ASCII letters and digits alone, for file names and graph node names:
// letters and digits stay, every other byte is written as _XX (two hex digits). One to one.
std::string ascii_name(std::string_view bytes);

#endif  // VESPRA_TOOLS_VQDICT_TEXT_ENCODING_H
