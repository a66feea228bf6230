// tools/vqdoc/site_pages.h: the documentation model as the pages of a site.
// Guarantees:
//   1. Every table, view, form, report and command file of the model has its page; every rule
//      its section of the rules page; every name shown is a link to its page when it has one.
//   2. The pages and everything in them come in the model's order: the same model gives the
//      same site.
//   3. The work grows with the size of the model: every cross-link is found through maps built
//      once, never by searching the model per name.
#ifndef VESPRA_TOOLS_VQDOC_SITE_PAGES_H
#define VESPRA_TOOLS_VQDOC_SITE_PAGES_H

#include "tools/vqdoc/doc_model.h"
#include "tools/vqdoc/site_document.h"

Site build_site(const DocModel& model);

#endif  // VESPRA_TOOLS_VQDOC_SITE_PAGES_H
