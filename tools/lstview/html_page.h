// tools/lstview/html_page.h: the HTML rendering, one self-contained page.
// The page holds the file names, a table of contents (every section by its title with the page it
// starts on in the text rendering, and under a dictdoc tables or views section every table or
// view), then each section: its title as a heading, the rest of its heading block and its bodies
// in monospaced blocks, each table or view under a heading of its own. In a cross-reference, the
// file and calling-file columns link to the file's source listing when one of the rendered
// listings is the srclist listing of that file, else to the cross-reference line of that file.
// The application page (HtmlExtras) adds to this what one application's documentation needs:
// source listings (srclist's, or command files as they are) get line numbers and an anchor on
// every line, the line numbers of the cross-reference and of the error list's entries link to
// the lines they name, and vqlint's findings follow the listings, each linked to the command
// line or the dictionary's table it comes from.
// Guarantees:
//   1. The page refers to nothing outside itself: styles are inline, there are no scripts, and a
//      content security policy forbids loading anything.
//   2. Every text of the listings is escaped and valid UTF-8 (visible_text.h); every link
//      inside the page points at an id that the page defines (the diagram's own links excepted:
//      they lead to the tables of the listings rendered with it).
//   3. Without extras the page is the listings' page, byte for byte as before.
#ifndef VESPRA_TOOLS_LSTVIEW_HTML_PAGE_H
#define VESPRA_TOOLS_LSTVIEW_HTML_PAGE_H

#include <string>
#include <vector>

#include "tools/lstview/findings_report.h"
#include "tools/lstview/listing.h"

struct HtmlExtras {
  bool link_source_lines = false;                        // number sources, link lines to them
  const std::vector<FindingsReport>* reports = nullptr;  // findings shown after the listings
};

// page_lines: the page length whose page numbers the headings show (0: one page per section).
// diagram_svg: an SVG picture (vqdict's diagram of the database) shown in a section of its own
// before the listings, its links to "#dict-NAME" leading to the entries; "" for none.
// extras: the application page's additions (none by default).
std::string render_html(const std::vector<Listing>& listings, int page_lines,
                        const std::string& diagram_svg = "", const HtmlExtras& extras = {});

#endif  // VESPRA_TOOLS_LSTVIEW_HTML_PAGE_H
