// common/visible_text.h: turning a listing's bytes into text that is safe to show, for the tools
// that render listings (lstview) or quote them (vqlint).
// Listings come from DOS-era files: their bytes 128-255 are code page 437 (common/code_page_437.h)
// unless the whole file is valid UTF-8, and a damaged listing may hold any control byte. No
// renderer writes a control byte it was given: each one is shown in caret notation (^@ for 0, ^Q
// for 17, ^? for 127), so a listing cannot drive a terminal, and a layout code left as text reads
// ^QSH^P. Tabs are kept. A tool's one-line texts (vqlint's text report, as vqdump and vqdict diff
// do) write each control byte as \xNN instead, a tab too, so a text stays on its line.
// Guarantees:
//   1. append_plain_text() writes no byte below 32 but tab, and none of 127;
//      append_escaped_utf8_text() none below 32 and none of 127.
//   2. append_utf8_text() and append_html_text() write valid UTF-8 for any input.
//   3. append_html_text() writes no '<', '>', '&' or '"' of the input unescaped.
#ifndef VESPRA_COMMON_VISIBLE_TEXT_H
#define VESPRA_COMMON_VISIBLE_TEXT_H

#include <cstdint>
#include <string>
#include <string_view>

bool is_valid_utf8(std::string_view bytes);

// Bytes 128-255 unchanged; control bytes in caret notation (plain-text pages).
void append_plain_text(std::string* out, std::string_view raw);
// As UTF-8 (code page 437 decoded unless utf8); control bytes in caret notation (Markdown).
void append_utf8_text(std::string* out, std::string_view raw, bool utf8);
// As append_utf8_text(), each control byte and tab as \xNN (a backslash stays as it is).
void append_escaped_utf8_text(std::string* out, std::string_view raw, bool utf8);
// As append_utf8_text(), HTML-escaped, each control byte in <span class="ctl">.
void append_html_text(std::string* out, std::string_view raw, bool utf8);

// The text without leading and trailing blanks.
std::string_view trim_blanks(std::string_view text);

#endif  // VESPRA_COMMON_VISIBLE_TEXT_H
