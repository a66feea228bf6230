// tools/vqdoc/site_document.cpp: the makers of inline pieces and blocks.
#include "tools/vqdoc/site_document.h"

Inline text(const std::string& t) { return {Inline::kText, t, "", "", ""}; }
Inline code(const std::string& t) { return {Inline::kCode, t, "", "", ""}; }
Inline mark(const std::string& t) { return {Inline::kMark, t, "", "", ""}; }
Inline link_to(const std::string& t, const std::string& page, const std::string& anchor, const std::string& title) {
  return {page.empty() ? Inline::kText : Inline::kLink, t, page, anchor, title};
}

Block heading(int level, const std::string& title, const std::string& id) {
  Block b;
  b.kind = Block::kHeading;
  b.level = level;
  b.id = id;
  b.content = {text(title)};
  return b;
}

Block paragraph(Inlines content) {
  Block b;
  b.kind = Block::kParagraph;
  b.content = std::move(content);
  return b;
}

Block bullet_list(std::vector<Inlines> items) {
  Block b;
  b.kind = Block::kList;
  b.items = std::move(items);
  return b;
}
