// common/code_page_437.h: DOS text (code page 437) as Unicode.
// Names, values and listings of a VESPRA application are DOS text: bytes of code page 437. The
// tools that write Unicode (HTML, Markdown, JSON, DOT, CSV, SQLite) turn each byte into its
// code-page character in UTF-8 through this one table; the bytes below 0x80 are ASCII.
// Guarantees:
//   1. cp437_code_point() is one to one over the 256 bytes; utf8_from_dos() therefore never gives
//      one text for two different byte strings.
//   2. append_utf8(), utf8_from_dos() and append_utf8_from_dos() write valid UTF-8 for any input (code points above
//      0x10FFFF are not passed by any caller and are written as four bytes regardless).
#ifndef VESPRA_COMMON_CODE_PAGE_437_H
#define VESPRA_COMMON_CODE_PAGE_437_H

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of a code-page-437 byte (bytes below 0x80 stand for themselves).
uint32_t cp437_code_point(uint8_t byte);
// Appends the UTF-8 form of a code point.
void append_utf8(std::string* out, uint32_t code_point);
// The bytes as UTF-8 text, every byte through cp437_code_point().
std::string utf8_from_dos(std::string_view bytes);
// The same, appended to *out.
void append_utf8_from_dos(std::string_view bytes, std::string* out);

#endif  // VESPRA_COMMON_CODE_PAGE_437_H
