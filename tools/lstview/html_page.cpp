// tools/lstview/html_page.cpp: the HTML page: head with inline styles, contents, sections, and
// on the application page the findings.
// Link targets are gathered first (source listings by file name, the first cross-reference line
// of every name; on the application page also every source line and the dictionary's tables
// and views), so that each link is written only when its target exists in the page.
#include "tools/lstview/html_page.h"

#include <cstdio>
#include <map>
#include <set>

#include "tools/lstview/page_outline.h"
#include "tools/lstview/section_roles.h"
#include "common/visible_text.h"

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

// Added on the application page only, so that the listings' page stays as it was.
constexpr const char* kApplicationStyle = R"css(
pre.source .ln { color: #8c959f; user-select: none; }
pre.source .ln:target { color: #1b1f24; background: #fff8c5; }
table.findings { border-collapse: collapse; font-size: .88rem; margin: .4rem 0 1rem; }
table.findings th, table.findings td { border: 1px solid #d8dee4; padding: .2rem .5rem;
  text-align: left; vertical-align: top; }
table.findings th { background: #eaf1f8; }
table.findings td.where { font-family: "DejaVu Sans Mono", monospace; white-space: nowrap; }
)css";

// A source listing on the application page: its id and its lines.
struct SourceLines {
  std::string id;
  std::vector<const std::string*> lines;
};

struct LinkTargets {
  std::map<std::string, std::string> sources;         // file key -> section id
  std::map<std::string, std::string> xref_lines;      // file key -> id of its first line
  std::map<const std::string*, std::string> anchors;  // cross-reference line -> id on it
  // The application page only:
  bool link_lines = false;
  std::map<std::string, SourceLines> source_lines;    // file key -> its numbered lines
  std::map<std::string, std::string> by_stem;         // name before its "." -> file key, or ""
                                                      // when two sources share it
  std::set<std::string> tables;                       // the dictionary anchors of the entries
};

// The key of a file name without its extension (as the error list names files).
std::string stem_key(std::string_view name) {
  std::string key = file_key(name);
  return key.substr(0, key.find('.'));
}

// The lines of a source listing, one per line of the file: a srclist listing's body begins
// with the rest of the line that ends its heading, which is not a line of the file.
std::vector<const std::string*> numbered_lines(const Section& s) {
  std::vector<const std::string*> lines;
  for (const Item& item : s.items)
    for (const std::string& line : item.lines) lines.push_back(&line);
  if (s.has_heading && !lines.empty() && lines.front()->empty()) lines.erase(lines.begin());
  return lines;
}

// The id of line `line` of the source listing a file name names (by its whole name, else by
// its name before the extension when only one source has it), or "".
std::string line_target(const LinkTargets& t, std::string_view file, int64_t line) {
  if (!t.link_lines || file.empty()) return "";
  auto it = t.source_lines.find(file_key(file));
  if (it == t.source_lines.end()) {
    auto stem = t.by_stem.find(stem_key(file));
    if (stem == t.by_stem.end() || stem->second.empty()) return "";
    it = t.source_lines.find(stem->second);
  }
  if (line < 1 || line > static_cast<int64_t>(it->second.lines.size())) return "";
  return it->second.id + "-l" + std::to_string(line);
}

LinkTargets gather_targets(const std::vector<OutlineSection>& outline, bool link_lines) {
  LinkTargets t;
  t.link_lines = link_lines;
  for (const OutlineSection& os : outline) {
    if (os.section->role == SectionRole::kSource && !os.section->source_name.empty())
      t.sources.emplace(file_key(os.section->source_name), os.id);
  }
  if (link_lines) {
    for (const OutlineSection& os : outline) {
      if (os.section->role != SectionRole::kSource || os.section->source_name.empty()) continue;
      const std::string key = file_key(os.section->source_name);
      if (!t.source_lines.emplace(key, SourceLines{os.id, numbered_lines(*os.section)}).second)
        continue;
      auto [stem, added] = t.by_stem.emplace(stem_key(key), key);
      if (!added) stem->second.clear();
    }
    for (const OutlineSection& os : outline)
      for (const OutlineEntry& e : os.entries)
        if (!e.anchor.empty()) t.tables.insert(e.anchor);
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

// The line numbers of a cross-reference line's last column, each linked to its line of the
// calling file's source listing when the page has it (a negative number names no line).
void line_numbers(std::string* out, std::string_view numbers, bool utf8, const LinkTargets& t,
                  std::string_view calling) {
  size_t at = 0;
  while (at < numbers.size()) {
    size_t begin = numbers.find_first_of("0123456789", at);
    if (begin == std::string_view::npos) break;
    size_t end = numbers.find_first_not_of("0123456789", begin);
    if (end == std::string_view::npos) end = numbers.size();
    text(out, numbers.substr(at, begin - at), utf8);
    const std::string_view digits = numbers.substr(begin, end - begin);
    const bool negative = begin > 0 && numbers[begin - 1] == '-';
    const std::string target = digits.size() <= 9 && !negative
                                   ? line_target(t, calling, std::stoll(std::string(digits)))
                                   : "";
    if (target.empty()) text(out, digits, utf8);
    else link(out, target, digits, utf8);
    at = end;
  }
  text(out, numbers.substr(at), utf8);
}

// A line that continues a cross-reference group's line numbers: 46 blanks, then numbers.
bool is_xref_continuation(std::string_view line) {
  constexpr size_t kIndent = 46;
  if (line.size() <= kIndent || line.find_first_not_of(' ') < kIndent) return false;
  return line.find_first_not_of(" 0123456789") == std::string_view::npos;
}

// A cross-reference group line with its anchor and links; any other line as text. *calling
// keeps the calling file of the last group line, for the lines that continue its numbers.
void xref_line(std::string* out, const std::string& line, bool utf8, const LinkTargets& t,
               std::string* calling) {
  XrefLine x;
  if (!parse_xref_line(line, &x)) {
    if (t.link_lines && is_xref_continuation(line)) line_numbers(out, line, utf8, t, *calling);
    else text(out, line, utf8);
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
  *calling = std::string(l.substr(x.calling.pos, x.calling.len));
  if (t.link_lines) line_numbers(out, l.substr(at), utf8, t, *calling);
  else text(out, l.substr(at), utf8);
}

// An error list entry's line, "NAME     LINE  statement" (9 and 5 columns), with its line
// number linked to the line of the file's source listing; any other line as text.
void error_entry_line(std::string* out, const std::string& line, bool utf8, const LinkTargets& t) {
  const std::string_view l(line);
  std::string target;
  if (l.size() >= 15 && l[9] == ' ' && (l.size() == 15 || l[15] == ' ')) {
    const std::string_view number = trim_blanks(l.substr(10, 5));
    const bool digits = !number.empty() && number.size() <= 5 &&
                        number.find_first_not_of("0123456789") == std::string_view::npos &&
                        l.substr(10, number.size()) == number;
    const std::string_view name = trim_blanks(l.substr(0, 9));
    if (digits && !name.empty()) target = line_target(t, name, std::stoll(std::string(number)));
  }
  if (target.empty()) {
    text(out, line, utf8);
    return;
  }
  text(out, l.substr(0, 10), utf8);
  const std::string_view number = trim_blanks(l.substr(10, 5));
  link(out, target, number, utf8);
  text(out, l.substr(10 + number.size()), utf8);
}

enum class LineLinks { kNone, kXref, kErrors };

void pre_block(std::string* out, const char* css_class, const std::vector<std::string>& lines,
               const Listing& listing, const LinkTargets* targets,
               LineLinks links = LineLinks::kXref) {
  size_t b, e;
  trim_blank_lines(lines, &b, &e);
  if (b == e) return;
  // The line break right after <pre> is dropped by HTML parsers, so a first empty line survives.
  out->append("<pre class=\"").append(css_class).append("\">\n");
  std::string calling;
  for (size_t i = b; i < e; ++i) {
    if (i > b) out->push_back('\n');
    if (targets != nullptr && links == LineLinks::kXref)
      xref_line(out, lines[i], listing.utf8, *targets, &calling);
    else if (targets != nullptr && links == LineLinks::kErrors)
      error_entry_line(out, lines[i], listing.utf8, *targets);
    else
      text(out, lines[i], listing.utf8);
  }
  out->append("</pre>\n");
}

// A source listing on the application page: every line numbered and anchored.
void numbered_source(std::string* out, const OutlineSection& os, const LinkTargets& t) {
  auto it = t.source_lines.find(file_key(os.section->source_name));
  if (it == t.source_lines.end() || it->second.id != os.id) return;
  out->append("<pre class=\"body source\">\n");
  const std::vector<const std::string*>& lines = it->second.lines;
  char number[32];
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out->push_back('\n');
    std::snprintf(number, sizeof number, "%5zu", i + 1);
    out->append("<span class=\"ln\" id=\"").append(os.id).append("-l").append(std::to_string(i + 1));
    out->append("\">").append(number).append("</span>  ");
    text(out, *lines[i], os.listing->utf8);
  }
  out->append("</pre>\n");
}

std::string report_id(size_t r) { return "f" + std::to_string(r + 1); }

// The findings of one section of a report.
std::vector<const ReportedFinding*> findings_of(const FindingsReport& report, const std::string& key) {
  std::vector<const ReportedFinding*> found;
  for (const ReportedFinding& f : report.findings)
    if (f.section == key) found.push_back(&f);
  return found;
}

void contents_of_reports(std::string* out, const std::vector<FindingsReport>& reports) {
  for (size_t r = 0; r < reports.size(); ++r) {
    const std::string id = report_id(r);
    out->append("<li>");
    link(out, id, "vqlint findings", true);
    out->append(" <span class=\"page\">");
    text(out, path_file_name(reports[r].name), true);
    out->append("</span>\n<ol>\n");
    for (const FindingsSection& s : findings_sections(reports[r])) {
      out->append("<li>");
      link(out, id + "-" + s.key, s.title + " (" +
                                       std::to_string(findings_of(reports[r], s.key).size()) + ")",
           true);
      out->append("</li>\n");
    }
    out->append("</ol>\n</li>\n");
  }
}

void contents(std::string* out, const std::vector<OutlineSection>& outline, bool several,
              const std::vector<FindingsReport>* reports) {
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
      const std::string file = path_file_name(os.listing->name);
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
  if (reports != nullptr) contents_of_reports(out, *reports);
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
  if (targets.link_lines && s.role == SectionRole::kSource && !s.source_name.empty()) {
    numbered_source(out, os, targets);
    out->append("</section>\n");
    return;
  }
  const bool errors = targets.link_lines && s.role == SectionRole::kErrorList;
  const LinkTargets* xref = s.role == SectionRole::kCrossReference || errors ? &targets : nullptr;
  const LineLinks links = errors ? LineLinks::kErrors : LineLinks::kXref;
  size_t next_entry = 0;  // the outline's entries are in item order
  for (const Item& item : s.items) {
    if (item.kind != ItemKind::kEntry) {
      pre_block(out, "body", item.lines, listing, xref, links);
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

// Where a finding comes from, linked to the source line or the dictionary's entry when the
// page has it.
void finding_place(std::string* out, const ReportedFinding& f, const LinkTargets& t) {
  if (!f.file.empty()) {
    const std::string place = f.file + ":" + std::to_string(f.line);
    const std::string target = line_target(t, f.file, f.line);
    if (target.empty()) text(out, place, true);
    else link(out, target, place, true);
    return;
  }
  if (f.table.empty()) return;
  const std::string place = f.column.empty() ? f.table : f.table + "." + f.column;
  const std::string anchor = dictionary_anchor(f.table);
  if (t.tables.count(anchor) == 0) text(out, place, true);
  else link(out, anchor, place, true);
}

void findings_section(std::string* out, const FindingsReport& report, const std::string& id,
                      const LinkTargets& t) {
  out->append("<section class=\"section findings\" id=\"").append(id).append("\">\n");
  out->append("<h2>vqlint findings</h2>\n<p class=\"subtitle\">");
  std::string about = "Database " + report.database + " checked with " + report.start;
  if (!report.user.empty()) about += " as user " + report.user;
  about += ": " + std::to_string(report.findings.size()) + " findings (" + path_file_name(report.name) + ")";
  text(out, about, true);
  out->append("</p>\n");
  for (const FindingsSection& s : findings_sections(report)) {
    const std::vector<const ReportedFinding*> found = findings_of(report, s.key);
    out->append("<section class=\"entry\" id=\"").append(id).append("-").append(s.key);
    out->append("\">\n<h3>");
    text(out, s.title + " (" + std::to_string(found.size()) + ")", true);
    out->append("</h3>\n");
    if (found.empty()) {
      out->append("<p>None.</p>\n</section>\n");
      continue;
    }
    out->append("<table class=\"findings\">\n<thead><tr><th>Kind</th><th>Where</th>"
                "<th>Finding</th></tr></thead>\n<tbody>\n");
    for (const ReportedFinding* f : found) {
      out->append("<tr><td>");
      text(out, f->kind, true);
      out->append("</td><td class=\"where\">");
      finding_place(out, *f, t);
      out->append("</td><td>");
      text(out, f->text, true);
      out->append("</td></tr>\n");
    }
    out->append("</tbody>\n</table>\n</section>\n");
  }
  out->append("</section>\n");
}

}  // namespace

std::string render_html(const std::vector<Listing>& listings, int page_lines,
                        const std::string& diagram_svg, const HtmlExtras& extras) {
  const std::vector<OutlineSection> outline = outline_of(listings, page_lines);
  const LinkTargets targets = gather_targets(outline, extras.link_source_lines);
  std::string names;
  for (const Listing& l : listings) {
    if (!names.empty()) names += ", ";
    names += path_file_name(l.name);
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
  if (extras.link_source_lines || extras.reports != nullptr) out.append(kApplicationStyle);
  out.append("</style>\n</head>\n<body>\n<header>\n<h1>");
  text(&out, names, names_utf8);
  out.append("</h1>\n<p class=\"files\">VESPRA Documenter listing");
  out.append(listings.size() == 1 ? "" : "s");
  out.append(", rendered by lstview.</p>\n</header>\n");
  contents(&out, outline, listings.size() > 1, extras.reports);
  if (!diagram_svg.empty()) {
    out.append("<section class=\"section diagram\" id=\"diagram\">\n<h2>Relationships</h2>\n<figure>\n");
    out.append(diagram_svg);
    out.append("\n</figure>\n</section>\n");
  }
  out.append("<main>\n");
  for (const OutlineSection& os : outline) section(&out, os, targets);
  if (extras.reports != nullptr)
    for (size_t r = 0; r < extras.reports->size(); ++r)
      findings_section(&out, (*extras.reports)[r], report_id(r), targets);
  out.append("</main>\n</body>\n</html>\n");
  return out;
}
