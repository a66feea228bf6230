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

#include <memory>

#include "tools/vqdoc/doc_model.h"
#include "tools/vqdoc/site_document.h"

// The pages in two steps, so the first can be made while the checker still runs: the
// constructor makes the pages of the database, the relationships, the call tree, the
// cross-reference, the error list and the changes; finish(), once the model holds the findings
// and the listings, makes the index, the command files' pages, the findings and the listings and
// gives the site. The model must stay in place between the two.
class SitePages {
 public:
  explicit SitePages(const DocModel& model);
  ~SitePages();
  Site finish();

 private:
  struct Builder;
  std::unique_ptr<Builder> builder_;
};

// Both steps at once.
Site build_site(const DocModel& model);

#endif  // VESPRA_TOOLS_VQDOC_SITE_PAGES_H
