// tools/lstview/page_outline.h: the outline that the HTML and Markdown pages share.
// One outline section per section of every listing, in order, with its title (the first title
// line of its heading, else the listing's file name), the page on which it starts in the plain
// text rendering of the same page length (its "%d" shows that number), and its contents entries:
// the tables and views of a dictdoc report, each with its short title.
// Guarantees:
//   1. Every section of every listing has exactly one outline section; ids are unique in the page
//      ("s1", "s2", …; entries "s1-e1", …, and the entries' anchors "dict-NAME").
//   2. The pointers refer into the listings, which must outlive the outline.
#ifndef VESPRA_TOOLS_LSTVIEW_PAGE_OUTLINE_H
#define VESPRA_TOOLS_LSTVIEW_PAGE_OUTLINE_H

#include <string>
#include <string_view>
#include <vector>

#include "common/anchor_names.h"
#include "tools/lstview/listing.h"

struct OutlineEntry {
  const Item* item;
  std::string title;  // raw bytes of the listing
  std::string id;
  // dictionary_anchor() (common/anchor_names.h) of the table or view it documents, or "": an
  // entry gets it when its title names the table after its first colon ("Table: CUSTOMER") and
  // no earlier entry of the page took the same id.
  std::string anchor;
};

struct OutlineSection {
  const Listing* listing;
  const Section* section;
  std::string title;  // raw bytes of the listing
  std::string id;
  int first_page;
  std::vector<OutlineEntry> entries;
};

std::vector<OutlineSection> outline_of(const std::vector<Listing>& listings, int page_lines);

// The heading lines that are not title lines, "%d" replaced by page, without the blank lines at
// either end.
std::vector<std::string> heading_text_lines(const Section& section, int page);

// The range [*begin, *end) of lines without the blank lines at either end.
void trim_blank_lines(const std::vector<std::string>& lines, size_t* begin, size_t* end);

// The file name without its directory.
std::string path_file_name(const std::string& path);

#endif  // VESPRA_TOOLS_LSTVIEW_PAGE_OUTLINE_H
