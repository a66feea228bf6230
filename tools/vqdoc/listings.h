// tools/vqdoc/listings.h: the printable listings of a site: dictdoc's report of the whole
// dictionary and appxref's call tree, cross-reference and error list, each made readable by
// lstview as pages of 60 lines (listings.cpp).
// appxref opens no database, so it runs in the background from the start of the run
// (start_application_listing()); dictdoc opens the database, which the library opens for one
// process at a time, so it runs once the checker has ended (make_listings()).
#ifndef VESPRA_TOOLS_VQDOC_LISTINGS_H
#define VESPRA_TOOLS_VQDOC_LISTINGS_H

#include "tools/vqdoc/doc_model.h"
#include "tools/vqdoc/site_files.h"
#include "tools/vqdoc/vqdoc.h"

struct ListingRun {
  int handle = -1;
  std::string why;           // why the program did not start
  std::string dir, listing;  // its work folder and the listing it writes there
};

// Starts appxref on the application in work/listing (nothing when there is no start).
ListingRun start_application_listing(const VqdocArgs& args, const std::string& work);
// Makes dictdoc's listing, waits for appxref's, renders both into the site's folder and names
// them in the model (a listing that cannot be made is named with the reason).
void make_listings(const VqdocArgs& args, const ListingRun& application, const std::string& work, DocModel* model,
                   SiteFolder* files);
// Waits for appxref when the run ends early.
void abandon_listing(const ListingRun& application);

#endif  // VESPRA_TOOLS_VQDOC_LISTINGS_H
