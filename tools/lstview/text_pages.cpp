// tools/lstview/text_pages.cpp: paging. A section's items are first laid out as one flow of body
// lines, each with the continued header it needs after a page break and the number of lines that
// must stay together from it; the pager then fills pages from the flow in one pass.
#include "tools/lstview/text_pages.h"

#include <algorithm>

#include "common/visible_text.h"

namespace {

constexpr size_t kKeepListMax = 10;  // a list block up to this many lines is kept on one page
constexpr size_t kKeepBelowHeading = 2;

struct FlowLine {
  const std::string* text;
  const std::vector<std::string>* repeat;  // continued header after a page break, or null
  size_t keep;                             // lines from here that belong on one page
};

const std::vector<std::string>* first_present(const Item& item, std::initializer_list<int> order) {
  for (int k : order)
    if (!item.copies[k].empty()) return &item.copies[k];
  return nullptr;
}

void flow_entry(const Item& item, std::vector<FlowLine>* flow) {
  const std::vector<std::string>* opening = first_present(item, {0, 1, 2, 3});
  const std::vector<std::string>* with_captions = first_present(item, {1, 0});
  const std::vector<std::string>* without_captions = first_present(item, {2, 3, 1, 0});
  if (opening != nullptr) {
    for (size_t j = 0; j < opening->size(); ++j) {
      const size_t keep =
          j == 0 ? opening->size() + std::min(kKeepBelowHeading, item.lines.size()) : 1;
      flow->push_back({&(*opening)[j], nullptr, keep});
    }
  }
  for (size_t j = 0; j < item.lines.size(); ++j) {
    const bool after_columns =
        item.column_list_end >= 0 && j >= static_cast<size_t>(item.column_list_end);
    flow->push_back({&item.lines[j], after_columns ? without_captions : with_captions, 1});
  }
}

std::vector<FlowLine> flow_of(const Section& section) {
  std::vector<FlowLine> flow;
  for (const Item& item : section.items) {
    switch (item.kind) {
      case ItemKind::kLines:
        for (const std::string& l : item.lines) flow.push_back({&l, nullptr, 1});
        break;
      case ItemKind::kList:
        for (size_t j = 0; j < item.lines.size(); ++j) {
          const size_t keep = j == 0 && item.lines.size() <= kKeepListMax ? item.lines.size() : 1;
          flow.push_back({&item.lines[j], nullptr, keep});
        }
        break;
      case ItemKind::kEntry:
        flow_entry(item, &flow);
        break;
    }
  }
  return flow;
}

// The heading block and the caption, repeated at the top of every page of the section.
std::vector<PageLine> top_of(const Section& section) {
  std::vector<PageLine> top;
  for (const HeadingLine& h : section.heading) top.push_back({&h.text, PageLineKind::kTop, true});
  if (section.has_caption) top.push_back({&section.caption, PageLineKind::kTop, false});
  return top;
}

void paginate_section(const Section& section, size_t index, int page_lines, int* next_number,
                      std::vector<Page>* pages) {
  const std::vector<PageLine> top = top_of(section);
  const std::vector<FlowLine> flow = flow_of(section);
  const bool paged = page_lines > 0;
  const size_t length = paged ? static_cast<size_t>(page_lines) : 0;
  const size_t top_shown = paged ? std::min(top.size(), length - 1) : top.size();
  // Lines a fresh page gives to the continued header of flow line i.
  auto repeat_shown = [&](size_t i) -> size_t {
    const std::vector<std::string>* r = flow[i].repeat;
    if (!paged || r == nullptr || top_shown + r->size() > length - 1) return 0;
    return r->size();
  };
  size_t body = 0;  // body lines on the current page
  auto start_page = [&](size_t i, bool continuing) {
    pages->push_back({(*next_number)++, index, {}});
    Page& p = pages->back();
    p.lines.assign(top.begin(), top.begin() + static_cast<std::ptrdiff_t>(top_shown));
    if (continuing) {
      const size_t r = repeat_shown(i);
      for (size_t k = 0; k < r; ++k)
        p.lines.push_back({&(*flow[i].repeat)[k], PageLineKind::kRepeat, false});
    }
    body = 0;
  };
  start_page(0, false);
  for (size_t i = 0; i < flow.size(); ++i) {
    if (paged) {
      size_t need = flow[i].keep;
      if (need > length - top_shown - repeat_shown(i)) need = 1;
      if (body > 0 && pages->back().lines.size() + need > length) start_page(i, true);
    }
    pages->back().lines.push_back({flow[i].text, PageLineKind::kBody, false});
    ++body;
  }
}

}  // namespace

std::vector<Page> paginate(const Listing& listing, int page_lines) {
  std::vector<Page> pages;
  int number = 1;
  for (size_t s = 0; s < listing.sections.size(); ++s)
    paginate_section(listing.sections[s], s, page_lines, &number, &pages);
  return pages;
}

std::string with_page_number(const std::string& line, int page) {
  std::string out;
  const std::string number = std::to_string(page);
  size_t from = 0;
  for (size_t at = line.find("%d"); at != std::string::npos; at = line.find("%d", from)) {
    out.append(line, from, at - from);
    out.append(number);
    from = at + 2;
  }
  out.append(line, from, std::string::npos);
  return out;
}

std::string render_text(const std::vector<Listing>& listings, const TextOptions& options) {
  std::string out;
  bool first = true;
  size_t previous_lines = 0;
  for (const Listing& listing : listings) {
    for (const Page& page : paginate(listing, options.page_lines)) {
      if (!first) {
        if (options.form_feeds)
          out.push_back('\f');
        else if (options.page_lines > 0)
          out.append(static_cast<size_t>(options.page_lines) - previous_lines, '\n');
      }
      first = false;
      for (const PageLine& l : page.lines) {
        if (l.heading)
          append_plain_text(&out, with_page_number(*l.text, page.number));
        else
          append_plain_text(&out, *l.text);
        out.push_back('\n');
      }
      previous_lines = page.lines.size();
    }
  }
  return out;
}
