// tools/vqdoc/render_markdown.cpp: a site's pages as GitHub-flavoured Markdown files, for wikis.
// The same pages as the HTML site, each a .md file with relative links between them: tables as
// pipe tables, command files as numbered code blocks, the call tree as nested lists, diagrams as
// SVG files under diagrams/ shown as images.
// Guarantees:
//   1. Every text is escaped for Markdown (markdown_text()); code spans and blocks take a fence
//      longer than any run of backticks or tildes inside them.
//   2. The headings and the tables' header rows are those of the HTML pages.
#include <algorithm>

#include "tools/vqdoc/diagrams.h"
#include "tools/vqdoc/render.h"
#include "tools/vqdoc/site_text.h"

namespace {

std::string address(const std::string& from_key, const std::string& to_path) {
  std::string prefix;
  for (char c : from_key)
    if (c == '/') prefix += "../";
  return prefix + to_path;
}

size_t longest_run(const std::string& s, char c) {
  size_t best = 0, run = 0;
  for (char x : s) {
    run = x == c ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// A code span; in a table cell a | is escaped, as GFM reads it before the span.
std::string code_span(const std::string& t, bool in_table) {
  std::string body = t;
  if (in_table) {
    std::string escaped;
    for (char c : body) escaped += c == '|' ? "\\|" : std::string(1, c);
    body = escaped;
  }
  if (body.empty()) return "";
  const std::string fence(longest_run(body, '`') + 1, '`');
  const bool pad = body.front() == '`' || body.back() == '`' || body.front() == ' ';
  return fence + (pad ? " " : "") + body + (pad ? " " : "") + fence;
}

class MarkdownWriter {
 public:
  std::string page(const Page& p) {
    key_ = p.key;
    std::string out = "# " + markdown_text(p.title) + "\n\n";
    if (p.key != "index") out += "[" + markdown_text("Index") + "](" + address(p.key, "index.md") + ")\n\n";
    for (const Block& b : p.blocks) block(b, &out);
    return out;
  }
  std::vector<std::string>& graphs() { return graphs_; }
  std::vector<std::string>& graph_files() { return graph_files_; }

 private:
  std::string inlines(const Inlines& list, bool in_table = false) const {
    std::string out;
    for (const Inline& i : list) {
      switch (i.kind) {
        case Inline::kText: out += markdown_text(i.text); break;
        case Inline::kCode: out += code_span(i.text, in_table); break;
        case Inline::kMark: out += "**" + markdown_text(i.text) + "**"; break;
        case Inline::kLink:
        case Inline::kAsset: {
          std::string target = i.kind == Inline::kAsset ? address(key_, i.page) : (i.page == key_ ? "" : address(key_, i.page + ".md"));
          if (i.kind == Inline::kLink && !i.anchor.empty()) target += "#" + i.anchor;
          if (target.empty()) target = "#";
          out += "[" + markdown_text(i.text) + "](<" + target + ">)";
          break;
        }
      }
    }
    return out;
  }

  void block(const Block& b, std::string* out) {
    switch (b.kind) {
      case Block::kHeading:
        *out += std::string(static_cast<size_t>(b.level), '#') + " " + inlines(b.content) + "\n\n";
        break;
      case Block::kParagraph: *out += inlines(b.content) + "\n\n"; break;
      case Block::kList:
        for (const Inlines& item : b.items) *out += "- " + inlines(item) + "\n";
        *out += "\n";
        break;
      case Block::kFacts:
        for (size_t i = 0; i + 1 < b.items.size(); i += 2) *out += "- **" + inlines(b.items[i]) + "**: " + inlines(b.items[i + 1]) + "\n";
        *out += "\n";
        break;
      case Block::kTable: {
        if (!b.caption.empty()) *out += "*" + markdown_text(b.caption) + "*\n\n";
        std::string rule = "|";
        *out += "|";
        for (const std::string& h : b.header) {
          *out += " " + markdown_text(h) + " |";
          rule += " --- |";
        }
        *out += "\n" + rule + "\n";
        for (const auto& row : b.rows) {
          *out += "|";
          for (const Inlines& cell : row) *out += " " + inlines(cell, true) + " |";
          *out += "\n";
        }
        *out += "\n";
        break;
      }
      case Block::kSource: {
        std::string body, notes;
        const int width = static_cast<int>(std::to_string(b.lines.empty() ? 0 : b.lines.back().number).size());
        for (const SourceLine& l : b.lines) {
          std::string line = l.plain;
          for (const Inline& i : l.text) line += i.text;
          std::string n = std::to_string(l.number);
          body += std::string(static_cast<size_t>(width) - n.size(), ' ') + n + "  " + line + "\n";
          for (const Inline& note : l.notes) notes += "- Line " + n + ": " + inlines({note}) + "\n";
        }
        const std::string fence(std::max<size_t>(3, longest_run(body, '~') + 1), '~');
        *out += fence + "\n" + body + fence + "\n\n";
        if (!notes.empty()) *out += notes + "\n";
        break;
      }
      case Block::kTree:
        tree(b.tree, 0, out);
        *out += "\n";
        break;
      case Block::kDiagram: {
        const std::string file = "diagrams/" + std::to_string(graphs_.size() + 1) + ".svg";
        graphs_.push_back(diagram_dot(b.diagram, [&](const std::string& page) { return "../" + page + ".md"; }));
        graph_files_.push_back(file);
        *out += "![" + markdown_text(b.diagram.caption) + "](<" + address(key_, file) + ">)\n\n";
        break;
      }
    }
  }

  void tree(const std::vector<TreeNode>& nodes, int depth, std::string* out) const {
    for (const TreeNode& n : nodes) {
      *out += std::string(static_cast<size_t>(depth) * 2, ' ') + "- " + inlines(n.label) + "\n";
      tree(n.children, depth + 1, out);
    }
  }

  std::string key_;
  std::vector<std::string> graphs_, graph_files_;
};

}  // namespace

bool render_markdown(Site* site, SiteFolder* folder, std::string* why, std::string* notes) {
  MarkdownWriter writer;
  bool written = true;
  for (Page& p : site->pages) {
    if (!written) break;
    written = folder->add(p.key + ".md", writer.page(p));
    p.blocks = std::vector<Block>();
  }
  std::vector<std::string> svgs;
  std::string not_drawn;
  if (written && !run_dot(writer.graphs(), &svgs, &not_drawn)) {
    *notes += "the diagrams are not drawn: " + not_drawn + "\n";
    svgs.clear();  // the pages' images then name files that are not there; say so in each
    for (size_t i = 0; written && i < writer.graph_files().size(); ++i)
      written = folder->add(writer.graph_files()[i], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                     "width=\"480\" height=\"40\"><text x=\"8\" y=\"24\">The diagram is not drawn: " +
                                                         html(not_drawn) + ".</text></svg>\n");
  }
  for (size_t i = 0; written && i < svgs.size(); ++i)
    written = folder->add(writer.graph_files()[i], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svgs[i] + "\n");
  if (!written) *why = folder->why();
  return written;
}
