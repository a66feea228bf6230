// tools/lstview/markdown_page.h: the Markdown rendering, for wikis and documentation sites.
// The same outline as the HTML page: a contents list, a heading per section and one per table or
// view, the heading block and the bodies as fenced code blocks. Contents links use the anchors
// that the common Markdown renderers derive from heading texts (lower case, punctuation dropped,
// blanks as hyphens, "-1", "-2", … for repeats).
// Guarantees:
//   1. Output is valid UTF-8; no text of a listing can end a code block early (each fence is
//      longer than any run of backticks inside it) or turn into markup outside one (punctuation
//      that Markdown reads is escaped).
#ifndef VESPRA_TOOLS_LSTVIEW_MARKDOWN_PAGE_H
#define VESPRA_TOOLS_LSTVIEW_MARKDOWN_PAGE_H

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lstview/listing.h"

std::string render_markdown(const std::vector<Listing>& listings, int page_lines);

// The anchor of a heading with this (UTF-8) text; used takes every anchor given so far.
std::string heading_anchor(std::string_view text, std::set<std::string>* used);

#endif  // VESPRA_TOOLS_LSTVIEW_MARKDOWN_PAGE_H
