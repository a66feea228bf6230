// tools/vqdoc/render.h: a site's pages written into its folder, as HTML or as Markdown.
// Guarantees:
//   1. Both forms have the same pages with the same headings, tables and links; the HTML site
//      also carries its stylesheet, its script and (when the search library is given) its search.
//   2. Each page is written as soon as it is made and its blocks are let go, so the pages are
//      never held twice.
//   3. False, with the reason, when a diagram cannot be drawn (Graphviz missing or failing) or a
//      file cannot be written.
#ifndef VESPRA_TOOLS_VQDOC_RENDER_H
#define VESPRA_TOOLS_VQDOC_RENDER_H

#include <string>

#include "tools/vqdoc/site_document.h"
#include "tools/vqdoc/site_files.h"

bool render_html(Site* site, const std::string& lunr, SiteFolder* folder, std::string* why);
bool render_markdown(Site* site, SiteFolder* folder, std::string* why);

#endif  // VESPRA_TOOLS_VQDOC_RENDER_H
