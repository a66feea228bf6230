// tools/vqdoc/site_document.h: the pages of a site as structure, before HTML or Markdown.
// The pages are built once from the model (site_pages.cpp); render_html.cpp and
// render_markdown.cpp write the same structure, so both forms have the same pages, headings,
// tables and links.
// A link names its target as a page key (the page's path without extension, "tables/customer")
// and an anchor; each renderer turns it into a relative address with its own extension.
#ifndef VESPRA_TOOLS_VQDOC_SITE_DOCUMENT_H
#define VESPRA_TOOLS_VQDOC_SITE_DOCUMENT_H

#include <cstdint>
#include <string>
#include <vector>

struct Inline {
  enum Kind { kText, kLink, kCode, kMark, kAsset };  // kMark: a word set apart ("inferred");
                                                     // kAsset: a link to a file of the site
  Kind kind = kText;
  std::string text;
  std::string page, anchor;  // a link's target (kAsset: the file's path from the site's root)
  std::string title;         // a link's tooltip
};
using Inlines = std::vector<Inline>;

Inline text(const std::string& t);
Inline code(const std::string& t);
Inline mark(const std::string& t);
Inline link_to(const std::string& t, const std::string& page, const std::string& anchor = "",
            const std::string& title = "");

// A node of the diagram of tables: a table box linked to its page.
struct DiagramNode {
  std::string id, label, page;  // page "" for a table that is not in the database
  bool focus = false;           // the page's own table
};
struct DiagramEdge {
  std::string from, to, label, tooltip;
  std::string kind;             // rule, view, form, computed, inferred (drawn dashed)
};
struct Diagram {
  std::vector<DiagramNode> nodes;
  std::vector<DiagramEdge> edges;
  std::string caption;
};

// A line of a command file: its number and its text with links.
struct SourceLine {
  int number = 0;
  std::string plain;  // the line's text when nothing on it is a link
  Inlines text;       // else the line with its links
  Inlines notes;      // findings at this line
  // The command word that begins the line's statement, as bytes [command_begin, command_end)
  // of the line's text (both 0 when it begins with none).
  uint32_t command_begin = 0, command_end = 0;
};

// A node of a collapsible tree (the call tree).
struct TreeNode {
  Inlines label;
  std::vector<TreeNode> children;
};

struct Block {
  enum Kind { kHeading, kParagraph, kTable, kList, kSource, kDiagram, kTree, kFacts };
  Kind kind = kParagraph;
  int level = 2;            // heading level
  std::string id;           // a heading's (or a table's) anchor
  Inlines content;          // heading and paragraph text
  // kTable: header cells, rows of cells, an anchor per row ("" none).
  std::vector<std::string> header;
  std::vector<std::vector<Inlines>> rows;
  std::vector<std::string> row_ids;
  bool sortable = false;
  std::string caption;
  // kList and kFacts (kFacts: pairs of term, value in items, term first).
  std::vector<Inlines> items;
  // kSource
  std::vector<SourceLine> lines;
  // kDiagram
  Diagram diagram;
  // kTree
  std::vector<TreeNode> tree;
};

struct Page {
  std::string key;          // "index", "tables/customer"
  std::string title;        // the page's heading and title
  std::string section;      // the part of the site it belongs to (for the navigation)
  std::vector<Block> blocks;
};

// What the search box finds: a name, what it is, where it is, and further words to match.
struct SearchEntry {
  std::string name, kind, page, anchor, body;
  int boost = 1;
};

struct Site {
  std::string title;
  std::vector<Page> pages;
  std::vector<SearchEntry> search;
};

// Block makers.
Block heading(int level, const std::string& title, const std::string& id = "");
Block paragraph(Inlines content);
Block bullet_list(std::vector<Inlines> items);

#endif  // VESPRA_TOOLS_VQDOC_SITE_DOCUMENT_H
