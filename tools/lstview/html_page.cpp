// tools/lstview/html_page.cpp: the HTML page: head with inline styles, contents, sections.
// Link targets are gathered first (source listings by file name, the first cross-reference line
// of every name), so that each link is written only when its target exists in the page.
#include "tools/lstview/html_page.h"

#include <map>

#include "tools/lstview/page_outline.h"
#include "tools/lstview/section_roles.h"
#include "tools/lstview/visible_text.h"

namespace {

constexpr const char* kStyle = R"css(
:root { color-scheme: light; }
body { font-family: system-ui, "DejaVu Sans", sans-serif; color: #1b1f24; background: #fff;
  margin: 0 auto; max-width: 72rem; padding: 1rem 1.5rem 3rem; line-height: 1.45; }
h1 { font-size: 1.6rem; border-bottom: 2px solid #2f4b66; padding-bottom: .3rem; }
h2 { font-size: 1.3rem; color: #1f3a56; border-bottom: 1px solid #a9bccf; margin-top: 2.4rem; }
h3 { font-size: 1.05rem; color: #1f3a56; margin: 1.6rem 0 .4rem; }
pre { font-family: "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace;
  font-size: .82rem; line-height: 1.3; margin: .5rem 0; padding: .5rem .75rem;
  background: #f6f8fa; border: 1px solid #d8dee4; border-radius: 4px; overflow-x: auto; }
pre.heading, pre.entry-heading { background: #eaf1f8; }
pre.entry-heading { margin-bottom: 0; border-radius: 4px 4px 0 0; }
pre.entry-heading + pre.body { margin-top: 0; border-top: none; border-radius: 0 0 4px 4px; }
.subtitle { font-family: "DejaVu Sans Mono", monospace; margin: .3rem 0; }
.caption { font-weight: 600; margin: .6rem 0 .2rem; }
.files, .page { color: #57606a; font-size: .9rem; }
.ctl { color: #a40e26; background: #ffebe9; }
nav.contents ol { padding-left: 1.4rem; margin: .2rem 0; }
nav.contents li { margin: .1rem 0; }
a { color: #0550ae; }
section.diagram svg { max-width: 100%; height: auto; }
@media print {
  nav.contents { display: none; }
  section.section { break-before: page; }
  pre { white-space: pre-wrap; overflow: visible; }
}
)css";

struct LinkTargets {
  std::map<std::string, std::string> sources;         // file key -> section id
  std::map<std::string, std::string> xref_lines;      // file key -> id of its first line
  std::map<const std::string*, std::string> anchors;  // cross-reference line -> id on it
};

LinkTargets gather_targets(const std::vector<OutlineSection>& outline) {
  LinkTargets t;
  for (const OutlineSection& os : outline) {
    if (os.section->role == SectionRole::kSource && !os.section->source_name.empty())
      t.sources.emplace(file_key(os.section->source_name), os.id);
  }
  for (const OutlineSection& os : outline) {
    if (os.section->role != SectionRole::kCrossReference) continue;
    int n = 0;
    for (const Item& item : os.section->items) {
      for (const std::string& line : item.lines) {
        XrefLine x;
        if (!parse_xref_line(line, &x) || x.name.len == 0) continue;
        const std::string key = file_key(std::string_view(line).substr(x.name.pos, x.name.len));
        if (t.xref_lines.count(key) != 0) continue;
        const std::string id = os.id + "-x" + std::to_string(++n);
        t.xref_lines.emplace(key, id);
        t.anchors.emplace(&line, id);
      }
    }
  }
  return t;
}

void text(std::string* out, std::string_view raw, bool utf8) { append_html_text(out, raw, utf8); }

void link(std::string* out, const std::string& id, std::string_view raw, bool utf8) {
  out->append("<a href=\"#").append(id).append("\">");
  text(out, raw, utf8);
  out->append("</a>");
}

// A cross-reference group line with its anchor and links; any other line as text.
void xref_line(std::string* out, const std::string& line, bool utf8, const LinkTargets& t) {
  XrefLine x;
  if (!parse_xref_line(line, &x)) {
    text(out, line, utf8);
    return;
  }
  const std::string_view l(line);
  auto key_of = [&](const XrefField& f) { return file_key(l.substr(f.pos, f.len)); };
  auto find = [](const std::map<std::string, std::string>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
  };
  size_t at = 0;
  auto field = [&](const XrefField& f, bool to_lines) {
    text(out, l.substr(at, f.pos - at), utf8);
    at = f.pos + f.len;
    if (f.len == 0) return;
    std::string target = find(t.sources, key_of(f));
    if (target.empty() && to_lines) target = find(t.xref_lines, key_of(f));
    if (target.empty())
      text(out, l.substr(f.pos, f.len), utf8);
    else
      link(out, target, l.substr(f.pos, f.len), utf8);
  };
  auto anchor = t.anchors.find(&line);
  if (anchor != t.anchors.end()) out->append("<span id=\"").append(anchor->second).append("\">");
  field(x.name, false);
  if (anchor != t.anchors.end()) out->append("</span>");
  field(x.file, true);
  field(x.calling, true);
  text(out, l.substr(at), utf8);
}

void pre_block(std::string* out, const char* css_class, const std::vector<std::string>& lines,
               const Listing& listing, const LinkTargets* xref) {
  size_t b, e;
  trim_blank_lines(lines, &b, &e);
  if (b == e) return;
  // The line break right after <pre> is dropped by HTML parsers, so a first empty line survives.
  out->append("<pre class=\"").append(css_class).append("\">\n");
  for (size_t i = b; i < e; ++i) {
    if (i > b) out->push_back('\n');
    if (xref != nullptr)
      xref_line(out, lines[i], listing.utf8, *xref);
    else
      text(out, lines[i], listing.utf8);
  }
  out->append("</pre>\n");
}

void contents(std::string* out, const std::vector<OutlineSection>& outline, bool several) {
  out->append("<nav class=\"contents\" aria-label=\"Contents\">\n<h2>Contents</h2>\n<ol>\n");
  for (const OutlineSection& os : outline) {
    const bool utf8 = os.listing->utf8;
    out->append("<li>");
    link(out, os.id, os.title, utf8);
    if (!os.section->subtitle.empty()) {
      out->append(" &mdash; ");
      text(out, os.section->subtitle, utf8);
    }
    out->append(" <span class=\"page\">");
    if (several) {
      const std::string file = base_name(os.listing->name);
      text(out, file, is_valid_utf8(file));
      out->append(", ");
    }
    out->append("page ").append(std::to_string(os.first_page)).append("</span>");
    if (!os.entries.empty()) {
      out->append("\n<ol>\n");
      for (const OutlineEntry& e : os.entries) {
        out->append("<li>");
        link(out, e.id, e.title, utf8);
        out->append("</li>\n");
      }
      out->append("</ol>\n");
    }
    out->append("</li>\n");
  }
  out->append("</ol>\n</nav>\n");
}

void section(std::string* out, const OutlineSection& os, const LinkTargets& targets) {
  const Section& s = *os.section;
  const Listing& listing = *os.listing;
  const bool utf8 = listing.utf8;
  out->append("<section class=\"section ")
      .append(section_role_name(s.role))
      .append("\" id=\"")
      .append(os.id)
      .append("\">\n<h2>");
  text(out, os.title, utf8);
  out->append("</h2>\n");
  bool first_title = true;
  for (const HeadingLine& h : s.heading) {
    if (!h.is_title) continue;
    if (!first_title && !trim_blanks(h.text).empty()) {
      out->append("<p class=\"subtitle\">");
      text(out, trim_blanks(h.text), utf8);
      out->append("</p>\n");
    }
    first_title = false;
  }
  pre_block(out, "heading", heading_text_lines(s, os.first_page), listing, nullptr);
  if (s.has_caption && !trim_blanks(s.caption).empty()) {
    out->append("<p class=\"caption\">");
    text(out, trim_blanks(s.caption), utf8);
    out->append("</p>\n");
  }
  const LinkTargets* xref = s.role == SectionRole::kCrossReference ? &targets : nullptr;
  size_t next_entry = 0;  // the outline's entries are in item order
  for (const Item& item : s.items) {
    if (item.kind != ItemKind::kEntry) {
      pre_block(out, "body", item.lines, listing, xref);
      continue;
    }
    const OutlineEntry* e = nullptr;
    if (next_entry < os.entries.size() && os.entries[next_entry].item == &item)
      e = &os.entries[next_entry++];
    if (e != nullptr) {
      out->append("<section class=\"entry\" id=\"").append(e->id).append("\">\n");
      // The name by which other documents (vqdict's diagram) link to the entry.
      if (!e->anchor.empty()) out->append("<span class=\"anchor\" id=\"").append(e->anchor).append("\"></span>");
      out->append("<h3>");
      text(out, e->title, utf8);
      out->append("</h3>\n");
    } else {
      out->append("<div class=\"entry\">\n");
    }
    for (const std::vector<std::string>& copy : item.copies) {
      if (copy.empty()) continue;
      pre_block(out, "entry-heading", copy, listing, nullptr);
      break;
    }
    pre_block(out, "body", item.lines, listing, nullptr);
    out->append(e != nullptr ? "</section>\n" : "</div>\n");
  }
  out->append("</section>\n");
}

}  // namespace

std::string render_html(const std::vector<Listing>& listings, int page_lines,
                        const std::string& diagram_svg) {
  const std::vector<OutlineSection> outline = outline_of(listings, page_lines);
  const LinkTargets targets = gather_targets(outline);
  std::string names;
  for (const Listing& l : listings) {
    if (!names.empty()) names += ", ";
    names += base_name(l.name);
  }
  const bool names_utf8 = is_valid_utf8(names);
  std::string out;
  out.append(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"lstview\">\n<title>");
  text(&out, names, names_utf8);
  out.append(" - VESPRA Documenter listing</title>\n<style>");
  out.append(kStyle);
  out.append("</style>\n</head>\n<body>\n<header>\n<h1>");
  text(&out, names, names_utf8);
  out.append("</h1>\n<p class=\"files\">VESPRA Documenter listing");
  out.append(listings.size() == 1 ? "" : "s");
  out.append(", rendered by lstview.</p>\n</header>\n");
  contents(&out, outline, listings.size() > 1);
  if (!diagram_svg.empty()) {
    out.append("<section class=\"section diagram\" id=\"diagram\">\n<h2>Relationships</h2>\n<figure>\n");
    out.append(diagram_svg);
    out.append("\n</figure>\n</section>\n");
  }
  out.append("<main>\n");
  for (const OutlineSection& os : outline) section(&out, os, targets);
  out.append("</main>\n</body>\n</html>\n");
  return out;
}
