// tools/lstview/listing_parser.h: reading a listing's bytes into sections, headings and items.
// parse_listing() tokenizes the bytes, settles the layout codes (code_tokens.h) and builds the
// Listing of listing.h in one pass; classify_sections() then names each section's role and title.
// Guarantees:
//   1. Any bytes give a Listing: nothing here fails, and the time is linear in the input.
//   2. A list block that holds only blank lines (the error list opens and closes with such
//      blocks) is left out; every other line of the input is kept exactly once.
#ifndef VESPRA_TOOLS_LSTVIEW_LISTING_PARSER_H
#define VESPRA_TOOLS_LSTVIEW_LISTING_PARSER_H

#include <string>
#include <string_view>

#include "tools/lstview/listing.h"

Listing parse_listing(const std::string& name, std::string_view bytes);

#endif  // VESPRA_TOOLS_LSTVIEW_LISTING_PARSER_H
