// tools/vqdict/text_encoding.h: the text of a database as vqdict writes it.
// Names and values in a VESPRA database are DOS text: bytes of code page 437. Everything vqdict
// writes (JSON, DOT, CSV, SQLite) is Unicode, so each byte becomes its code-page character in
// UTF-8 (utf8_from_dos(), common/code_page_437.h); the bytes below 0x80 stay as they are (control
// characters included: the writers escape them as their formats require). File names and graph
// node names are ascii_name() of common/anchor_names.h.
// Guarantees:
//   1. The conversion is one to one: two different byte strings never give the same text.
//   2. The result is always valid UTF-8, whatever the bytes.
#ifndef VESPRA_TOOLS_VQDICT_TEXT_ENCODING_H
#define VESPRA_TOOLS_VQDICT_TEXT_ENCODING_H

#include <string_view>

#include "common/anchor_names.h"
#include "common/code_page_437.h"

// True when no byte is 0x80 or above (the text is the same in both encodings).
bool is_plain_ascii(std::string_view bytes);

#endif  // VESPRA_TOOLS_VQDICT_TEXT_ENCODING_H
