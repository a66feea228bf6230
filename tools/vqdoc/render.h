// tools/vqdoc/render.h: a site's pages written as files, as HTML or as Markdown.
// Guarantees:
//   1. Both forms have the same pages with the same headings, tables and links; the HTML site
//      also carries its stylesheet, its script and (when the search library is given) its search.
//   2. False, with the reason, when a diagram cannot be drawn (Graphviz missing or failing).
#ifndef VESPRA_TOOLS_VQDOC_RENDER_H
#define VESPRA_TOOLS_VQDOC_RENDER_H

#include <string>

#include "tools/vqdoc/site_document.h"
#include "tools/vqdoc/site_files.h"

bool render_html(const Site& site, const std::string& lunr, SiteFiles* files, std::string* why);
bool render_markdown(const Site& site, SiteFiles* files, std::string* why);

#endif  // VESPRA_TOOLS_VQDOC_RENDER_H
