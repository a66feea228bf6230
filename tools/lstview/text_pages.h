// tools/lstview/text_pages.h: a listing cut into numbered pages, and the plain-text rendering.
// Every section starts a page. Every page of a section starts with the section's heading block,
// "%d" in it replaced by the page number, and its table caption. When a page break falls inside
// a table or view, the next page repeats the entry's heading as a continued header: the second
// copy {S2} (with the column captions) while the column list goes on, the third copy {S3}
// (without them) after the column list has ended at {A3}/{A4}. An entry's first heading copy is
// kept on one page with the first two lines below it, and a list block of at most ten lines
// (an error list entry, a short list of rules) is not split when it fits on a fresh page.
// Guarantees:
//   1. With a page length L > 0, no page has more than L lines; a heading block that would leave
//      no room for a body line is cut to L - 1 lines, and a continued header that would leave no
//      room is left out. Every body line of the listing is on exactly one page, in order.
//   2. With L = 0 the listing is not paged: one page per section, heading once, no repeats.
//   3. Page numbers count from 1 in each listing.
#ifndef VESPRA_TOOLS_LSTVIEW_TEXT_PAGES_H
#define VESPRA_TOOLS_LSTVIEW_TEXT_PAGES_H

#include <cstddef>
#include <string>
#include <vector>

#include "tools/lstview/listing.h"

constexpr int kDefaultPageLines = 60;
constexpr int kMinPageLines = 10;
constexpr int kMaxPageLines = 10000;

enum class PageLineKind {
  kTop,     // the section's heading block or caption; in heading lines "%d" is the page number
  kRepeat,  // a line of a continued header
  kBody,    // a line of the section's body (entry headings included)
};

struct PageLine {
  const std::string* text;
  PageLineKind kind;
  bool heading;  // a line of the heading block: "%d" stands for the page number
};

struct Page {
  int number;
  size_t section;  // index into the listing's sections
  std::vector<PageLine> lines;
};

std::vector<Page> paginate(const Listing& listing, int page_lines);

struct TextOptions {
  int page_lines = kDefaultPageLines;  // 0: not paged
  bool form_feeds = false;  // pages end with a form feed instead of blank lines up to the length
};

// The plain-text rendering of the listings, one after the other (each begins on a new page).
// Lines end with a line feed. Without form feeds every page but the last is filled with empty
// lines to the page length.
std::string render_text(const std::vector<Listing>& listings, const TextOptions& options);

// The line with every "%d" replaced by the page number.
std::string with_page_number(const std::string& line, int page);

#endif  // VESPRA_TOOLS_LSTVIEW_TEXT_PAGES_H
