// tools/vqdoc/render_html.cpp: a site's pages as HTML files.
// Every page: UTF-8, a content security policy that allows the site's own files only (no
// inline script or style, nothing from the network), the site's one stylesheet, a navigation,
// the search box (hidden until the script starts it), the page's blocks, and relative links
// only, so the site works from file:// and from any folder.
// Guarantees:
//   1. Every text is escaped (html(), attribute()); ids are made from page names and numbers.
//   2. Diagrams are drawn inline as SVG (their table boxes are links); all of a site's diagrams
//      go to one run of dot.
#include "tools/vqdoc/render.h"

#include <set>

#include "tools/vqdoc/diagrams.h"
#include "tools/vqdoc/site_assets.h"
#include "tools/vqdoc/site_text.h"

namespace {

// The address of a page (or a file of the site) as seen from a page.
std::string address(const std::string& from_key, const std::string& to_path) {
  std::string prefix;
  for (char c : from_key)
    if (c == '/') prefix += "../";
  return prefix + to_path;
}

std::string root_of(const std::string& key) { return address(key, ""); }

class HtmlWriter {
 public:
  HtmlWriter(const Site& site, bool search, const std::vector<std::string>& svgs)
      : site_(site), search_(search), svgs_(svgs) {}

  // The page, its diagrams from svgs[first_diagram] on.
  std::string page(const Page& p, size_t first_diagram) {
    key_ = p.key;
    next_diagram_ = first_diagram;
    std::string out;
    out.reserve(4096);
    const std::string root = root_of(p.key);
    const std::string title = p.key == "index" ? site_.title : p.title + " - " + site_.title;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'self'; "
           "style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'\">\n";
    out += "<title>" + html(title) + "</title>\n";
    out += "<link rel=\"stylesheet\" href=\"" + root + "assets/site.css\">\n";
    if (search_) {
      out += "<script src=\"" + root + "assets/lunr.min.js\" defer></script>\n";
      out += "<script src=\"" + root + "assets/search-data.js\" defer></script>\n";
    }
    out += "<script src=\"" + root + "assets/site.js\" defer></script>\n</head>\n";
    out += "<body data-root=\"" + attribute(root) + "\">\n<a class=\"skip\" href=\"#main\">Skip to the content</a>\n";
    out += "<header class=\"site\">\n<a class=\"home\" href=\"" + root + "index.html\">" + html(site_.title) + "</a>\n";
    out += navigation(p);
    if (search_)
      out += "<form class=\"search\" id=\"search\" role=\"search\" hidden>\n<label for=\"search-input\">Search names and messages</label>\n"
             "<input id=\"search-input\" type=\"search\" autocomplete=\"off\" placeholder=\"table, column, file ...\">\n"
             "<ol id=\"search-results\" aria-live=\"polite\"></ol>\n</form>\n";
    out += "</header>\n<main id=\"main\">\n<h1>" + html(p.title) + "</h1>\n";
    for (const Block& b : p.blocks) block(b, &out);
    out += "</main>\n<footer>Made by vqdoc from the database and the command files; every page works without a network.</footer>\n"
           "</body>\n</html>\n";
    return out;
  }

  // The graph of every diagram of a page, in the order page() draws them.
  static void graphs_of(const Page& p, std::vector<std::string>* graphs) {
    for (const Block& b : p.blocks)
      if (b.kind == Block::kDiagram)
        graphs->push_back(diagram_dot(b.diagram, [&](const std::string& page) { return address(p.key, page + ".html"); }));
  }

 private:
  std::string navigation(const Page& p) {
    struct Entry { const char* key; const char* label; };
    static const Entry kEntries[] = {{"tables", "Tables"},      {"views", "Views"},         {"rules", "Rules"},
                                     {"forms", "Forms"},        {"reports", "Reports"},     {"relations", "Relationships"},
                                     {"files", "Command files"}, {"calltree", "Call tree"}, {"xref", "Cross-reference"},
                                     {"errors", "Errors"},      {"findings", "Findings"},   {"changes", "Changes"},
                                     {"listings", "Listings"}};
    std::string out = "<nav aria-label=\"Site\"><ul>\n";
    for (const Entry& e : kEntries) {
      if (!has_page(e.key)) continue;
      const bool here = p.section == e.key;
      out += "<li><a href=\"" + address(p.key, std::string(e.key) + ".html") + "\"" + (here ? " aria-current=\"page\"" : "") +
             ">" + e.label + "</a></li>\n";
    }
    return out + "</ul></nav>\n";
  }

  bool has_page(const std::string& key) {
    if (keys_.empty())
      for (const Page& p : site_.pages) keys_.insert(p.key);
    return keys_.count(key) != 0;
  }

  std::string href(const Inline& i) const {
    if (i.kind == Inline::kAsset) return address(key_, i.page);
    std::string target = i.page == key_ ? "" : address(key_, i.page + ".html");
    if (!i.anchor.empty()) target += "#" + i.anchor;
    return target.empty() ? "#main" : target;
  }

  void inlines(const Inlines& list, std::string* out) const {
    for (const Inline& i : list) {
      switch (i.kind) {
        case Inline::kText: append_html(out, i.text); break;
        case Inline::kCode: *out += "<code>" + html(i.text) + "</code>"; break;
        case Inline::kMark: *out += "<span class=\"mark\">" + html(i.text) + "</span>"; break;
        case Inline::kLink:
        case Inline::kAsset:
          *out += "<a href=\"" + attribute(href(i)) + "\"" + (i.title.empty() ? "" : " title=\"" + attribute(i.title) + "\"") + ">" +
                  html(i.text) + "</a>";
          break;
      }
    }
  }

  void block(const Block& b, std::string* out) {
    switch (b.kind) {
      case Block::kHeading: {
        const std::string tag = "h" + std::to_string(b.level);
        *out += "<" + tag + (b.id.empty() ? "" : " id=\"" + attribute(b.id) + "\"") + ">";
        inlines(b.content, out);
        *out += "</" + tag + ">\n";
        break;
      }
      case Block::kParagraph:
        *out += "<p>";
        inlines(b.content, out);
        *out += "</p>\n";
        break;
      case Block::kList:
        *out += "<ul>\n";
        for (const Inlines& item : b.items) {
          *out += "<li>";
          inlines(item, out);
          *out += "</li>\n";
        }
        *out += "</ul>\n";
        break;
      case Block::kFacts:
        *out += "<dl class=\"facts\">\n";
        for (size_t i = 0; i + 1 < b.items.size(); i += 2) {
          *out += "<dt>";
          inlines(b.items[i], out);
          *out += "</dt><dd>";
          inlines(b.items[i + 1], out);
          *out += "</dd>\n";
        }
        *out += "</dl>\n";
        break;
      case Block::kTable: table(b, out); break;
      case Block::kSource: source(b, out); break;
      case Block::kTree:
        tree(b.tree, out);
        break;
      case Block::kDiagram:
        *out += "<figure class=\"diagram\">\n";
        *out += next_diagram_ < svgs_.size() ? svgs_[next_diagram_] : "";
        ++next_diagram_;
        *out += "\n<figcaption>" + html(b.diagram.caption) + "</figcaption>\n</figure>\n";
        break;
    }
  }

  void table(const Block& b, std::string* out) const {
    *out += "<div class=\"table-box\">\n<table" + std::string(b.sortable ? " class=\"sortable\"" : "") + ">\n";
    if (!b.caption.empty()) *out += "<caption>" + html(b.caption) + "</caption>\n";
    *out += "<thead><tr>";
    for (const std::string& h : b.header) *out += "<th scope=\"col\">" + html(h) + "</th>";
    *out += "</tr></thead>\n<tbody>\n";
    for (size_t r = 0; r < b.rows.size(); ++r) {
      const std::string& id = r < b.row_ids.size() ? b.row_ids[r] : "";
      *out += id.empty() ? "<tr>" : "<tr id=\"" + attribute(id) + "\">";
      for (const Inlines& cell : b.rows[r]) {
        *out += "<td>";
        inlines(cell, out);
        *out += "</td>";
      }
      *out += "</tr>\n";
    }
    *out += "</tbody>\n</table>\n</div>\n";
  }

  void source(const Block& b, std::string* out) const {
    *out += "<div class=\"source-box\"><pre class=\"source\">";
    for (const SourceLine& l : b.lines) {
      const std::string n = std::to_string(l.number);
      *out += "<span class=\"line\" id=\"L" + n + "\"><a class=\"ln\" href=\"#L" + n + "\" aria-label=\"line " + n + "\">" + n + "</a>";
      if (l.text.empty()) marked_text(l.plain, 0, l, out);
      else {
        size_t at = 0;  // where the piece begins in the line's text
        for (const Inline& piece : l.text) {
          if (piece.kind == Inline::kText) marked_text(piece.text, at, l, out);
          else inlines({piece}, out);
          at += piece.text.size();
        }
      }
      *out += "</span>\n";
      for (const Inline& note : l.notes) {
        *out += "<span class=\"note\" role=\"note\">";
        inlines({note}, out);
        *out += "</span>";
      }
    }
    *out += "</pre></div>\n";
  }

  // A piece of a source line that begins at byte `at` of the line, with the line's command
  // word (where it falls into the piece) marked.
  static void marked_text(const std::string& piece, size_t at, const SourceLine& l, std::string* out) {
    const size_t begin = l.command_begin, end = l.command_end;
    if (end <= begin || end <= at || begin >= at + piece.size() || begin < at || end > at + piece.size()) {
      append_html(out, piece);
      return;
    }
    append_html(out, piece.substr(0, begin - at));
    *out += "<span class=\"command\">";
    append_html(out, piece.substr(begin - at, end - begin));
    *out += "</span>";
    append_html(out, piece.substr(end - at));
  }

  void tree(const std::vector<TreeNode>& nodes, std::string* out) const {
    *out += "<ul class=\"tree\">\n";
    for (const TreeNode& n : nodes) {
      *out += "<li>";
      if (n.children.empty()) {
        inlines(n.label, out);
      } else {
        // A summary holds no link (a control inside a control): the statement is the summary,
        // its links follow it.
        Inlines words, links;
        for (const Inline& i : n.label) {
          if (i.kind == Inline::kText && i.text.find_first_not_of(" \xE2\x86\x92") == std::string::npos) continue;  // a separator
          (i.kind == Inline::kLink || i.kind == Inline::kAsset ? links : words).push_back(i);
        }
        *out += "<details open><summary>";
        inlines(words, out);
        *out += "</summary>\n<div class=\"node-links\">";
        inlines(links, out);
        *out += "</div>\n";
        tree(n.children, out);
        *out += "</details>";
      }
      *out += "</li>\n";
    }
    *out += "</ul>\n";
  }

  const Site& site_;
  bool search_;
  std::string key_;
  std::set<std::string> keys_;
  const std::vector<std::string>& svgs_;
  size_t next_diagram_ = 0;
};

}  // namespace

bool render_html(Site* site, const std::string& lunr, const std::string& work, SiteFolder* folder, std::string* why,
                 std::string* notes) {
  const bool search = !lunr.empty();
  // The diagrams go to dot in the background while the pages without one are written; the
  // pages with diagrams follow once dot has drawn them.
  std::vector<std::string> graphs, svgs;
  std::vector<size_t> first_diagram;  // per page, the index of its first graph
  for (const Page& p : site->pages) {
    first_diagram.push_back(graphs.size());
    HtmlWriter::graphs_of(p, &graphs);
  }
  const DotRun dot = start_dot(graphs, work);
  const size_t graph_count = graphs.size();
  graphs.clear();
  HtmlWriter writer(*site, search, svgs);
  bool written = folder->add("assets/site.css", kSiteCss) && folder->add("assets/site.js", kSiteJs);
  if (search) written = written && folder->add("assets/lunr.min.js", lunr) && folder->add("assets/search-data.js", search_data_script(*site));
  auto write_page = [&](size_t i) {
    Page& p = site->pages[i];
    written = written && folder->add(p.key + ".html", writer.page(p, first_diagram[i]));
    p.blocks = std::vector<Block>();
  };
  auto has_diagram = [&](size_t i) {
    return (i + 1 < first_diagram.size() ? first_diagram[i + 1] : graph_count) > first_diagram[i];
  };
  for (size_t i = 0; i < site->pages.size(); ++i)
    if (!has_diagram(i)) write_page(i);
  std::string not_drawn;
  if (!finish_dot(dot, &svgs, &not_drawn)) {
    *notes += "the diagrams are not drawn: " + not_drawn + "\n";
    svgs.assign(graph_count, "<p>The diagram is not drawn: " + html(not_drawn) + ".</p>");
  }
  for (size_t i = 0; i < site->pages.size(); ++i)
    if (has_diagram(i)) write_page(i);
  if (!written) *why = folder->why();
  return written;
}
