// tools/vqdoc/render.h: a site's pages written into its folder, as HTML or as Markdown.
// Guarantees:
//   1. Both forms have the same pages with the same headings, tables and links; the HTML site
//      also carries its stylesheet, its script and (when the search library is given) its search.
//   2. Each page is written as soon as it is made and its blocks are let go, so the pages are
//      never held twice.
//   3. A diagram that cannot be drawn (Graphviz missing or failing) is replaced by a note saying
//      why, and the reason is added to *notes; false, with the reason, only when a file cannot be
//      written.
#ifndef VESPRA_TOOLS_VQDOC_RENDER_H
#define VESPRA_TOOLS_VQDOC_RENDER_H

#include <string>

#include "tools/vqdoc/site_document.h"
#include "tools/vqdoc/site_files.h"

bool render_html(Site* site, const std::string& lunr, const std::string& work, SiteFolder* folder, std::string* why,
                 std::string* notes);
bool render_markdown(Site* site, SiteFolder* folder, std::string* why, std::string* notes);

#endif  // VESPRA_TOOLS_VQDOC_RENDER_H
