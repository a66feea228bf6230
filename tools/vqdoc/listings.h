// tools/vqdoc/listings.h: the printable listings of a site (see listings.cpp).
#ifndef VESPRA_TOOLS_VQDOC_LISTINGS_H
#define VESPRA_TOOLS_VQDOC_LISTINGS_H

#include "tools/vqdoc/doc_model.h"
#include "tools/vqdoc/site_files.h"
#include "tools/vqdoc/vqdoc.h"

// Makes the listings in the work folder, adds their pages to files and names them in the model.
void make_listings(const VqdocArgs& args, const std::string& work, DocModel* model, SiteFiles* files);

#endif  // VESPRA_TOOLS_VQDOC_LISTINGS_H
