// tools/vqdoc/listings.h: the printable listings of a site (see listings.cpp).
#ifndef VESPRA_TOOLS_VQDOC_LISTINGS_H
#define VESPRA_TOOLS_VQDOC_LISTINGS_H

#include "tools/vqdoc/doc_model.h"
#include "tools/vqdoc/site_files.h"
#include "tools/vqdoc/vqdoc.h"

// start_listings() starts dictdoc in the work folder; finish_listings() waits for it, renders
// the listings with lstview, adds their pages to files and names them in the model.
struct ListingsRun {
  int handle = -1;
  std::string why;      // why dictdoc did not start
  std::string dir, report;
};
ListingsRun start_listings(const VqdocArgs& args, const std::string& work);
void finish_listings(const VqdocArgs& args, const ListingsRun& run, const std::string& work, DocModel* model,
                     SiteFolder* files);

#endif  // VESPRA_TOOLS_VQDOC_LISTINGS_H
