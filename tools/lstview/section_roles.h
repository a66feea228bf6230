// tools/lstview/section_roles.h: what each section of a listing is, and the names it carries.
// The listings say what they are only through their fixed texts: a srclist heading's title
// "VESPRA DOCUMENTER PLAIN SOURCE LISTING" and its "FOR FILE: " line; an appxref heading's table
// caption {TC} and its rule of dashes (the call tree's "-------   ---…", the cross-reference's
// "------------  ------------  ---  …"; the error list has none); a dictdoc heading's
// "FILE INFO: " line. Everything else is plain text. Wording from message files is never relied on.
// Guarantees:
//   1. classify_sections() sets role, title, subtitle and source_name of every section and
//      changes nothing else.
//   2. parse_xref_line() accepts only a line in the exact column layout of a cross-reference
//      group line; any other line (continuations, headings, damaged lines) gives false.
#ifndef VESPRA_TOOLS_LSTVIEW_SECTION_ROLES_H
#define VESPRA_TOOLS_LSTVIEW_SECTION_ROLES_H

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/lstview/listing.h"

void classify_sections(Listing* listing);

// A listing without any heading (a command file as it is) as the source listing of its file:
// every section gets the source role, named by the listing's file name without its directory.
// A listing with a heading is left as it is.
void mark_as_source(Listing* listing);

// The role's name: "plain", "dictionary", "call-tree", "cross-reference", "error-list", "source".
const char* section_role_name(SectionRole role);

// A table or view of a dictdoc report: an entry with a {SW} body. These are the entries that the
// HTML and Markdown pages list in their contents.
bool is_table_entry(const Item& item);

// A short title for an entry: the first line of its first heading copy, cut after the word that
// follows its first colon ("Table: CUSTOMER  Read password: …" gives "Table: CUSTOMER"), or else
// at its first run of two blanks; at most 60 bytes. Empty when the entry has no heading.
std::string entry_title(const Item& item);

// The key under which a file name is matched: upper case, without directory or blanks.
std::string file_key(std::string_view name);

// One group line of a cross-reference: "%-12s  %-12s  %-3.3s  %-12s  %d" with name, file,
// command word, calling file and line. Each field is a byte range of the line, blanks trimmed
// (length 0 when the column is empty).
struct XrefField {
  size_t pos = 0;
  size_t len = 0;
};
struct XrefLine {
  XrefField name, file, calling;
};
bool parse_xref_line(std::string_view line, XrefLine* out);

#endif  // VESPRA_TOOLS_LSTVIEW_SECTION_ROLES_H
