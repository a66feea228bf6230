// tools/lstview/page_outline.cpp: titles, ids and first pages of the sections and their entries.
#include "tools/lstview/page_outline.h"

#include <set>

#include "tools/lstview/section_roles.h"
#include "tools/lstview/text_pages.h"
#include "common/visible_text.h"

namespace {

// Builds one flat outline from the sections of the given listings, with the ids, start pages and
// link anchors that a contents list needs. The work runs through outline_of(), which paginates
// each listing to find the page numbers, then takes titles from entry_title() and turns the name
// inside each title into an anchor. Section numbers and the set of used anchors carry on from one
// listing to the next, so the order of the listings decides which id a section gets and which of
// two equal names keeps the anchor.
bool is_blank_line(const std::string& line) { return trim_blanks(line).empty(); }

// The name an entry's title gives after its first colon, or "".
std::string_view titled_name(std::string_view title) {
  const size_t colon = title.find(':');
  return colon == std::string_view::npos ? std::string_view() : trim_blanks(title.substr(colon + 1));
}

}  // namespace

std::string path_file_name(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<OutlineSection> outline_of(const std::vector<Listing>& listings, int page_lines) {
  std::vector<OutlineSection> outline;
  std::set<std::string> anchors;
  for (const Listing& listing : listings) {
    std::vector<int> first_page(listing.sections.size(), 1);
    const std::vector<Page> pages = paginate(listing, page_lines);
    for (size_t p = pages.size(); p-- > 0;) first_page[pages[p].section] = pages[p].number;
    for (size_t s = 0; s < listing.sections.size(); ++s) {
      const Section& section = listing.sections[s];
      OutlineSection os;
      os.listing = &listing;
      os.section = &section;
      os.title = section.title.empty() ? path_file_name(listing.name) : section.title;
      os.id = "s" + std::to_string(outline.size() + 1);
      os.first_page = first_page[s];
      for (const Item& item : section.items) {
        if (!is_table_entry(item)) continue;
        std::string title = entry_title(item);
        if (title.empty()) continue;
        const std::string_view name = titled_name(title);
        std::string anchor = name.empty() ? std::string() : dictionary_anchor(name);
        if (!anchor.empty() && !anchors.insert(anchor).second) anchor.clear();
        os.entries.push_back({&item, std::move(title),
                              os.id + "-e" + std::to_string(os.entries.size() + 1), std::move(anchor)});
      }
      outline.push_back(std::move(os));
    }
  }
  return outline;
}

std::vector<std::string> heading_text_lines(const Section& section, int page) {
  std::vector<std::string> lines;
  for (const HeadingLine& h : section.heading)
    if (!h.is_title) lines.push_back(with_page_number(h.text, page));
  size_t b, e;
  trim_blank_lines(lines, &b, &e);
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(b),
                                  lines.begin() + static_cast<std::ptrdiff_t>(e));
}

// When every line is blank, both ends meet at lines.size() and the range is empty.
void trim_blank_lines(const std::vector<std::string>& lines, size_t* begin, size_t* end) {
  size_t b = 0, e = lines.size();
  while (b < e && is_blank_line(lines[b])) ++b;
  while (e > b && is_blank_line(lines[e - 1])) --e;
  *begin = b;
  *end = e;
}
