// tools/vqdoc/site_assets.h: the files every site carries: its stylesheet and its script
// (site_assets.cpp), the search library copied from the system, and the search data.
#ifndef VESPRA_TOOLS_VQDOC_SITE_ASSETS_H
#define VESPRA_TOOLS_VQDOC_SITE_ASSETS_H

#include <string>

#include "tools/vqdoc/site_document.h"

extern const char kSiteCss[];
extern const char kSiteJs[];

// The search library (lunr.js): the copy installed with the tool set, else Debian's libjs-lunr.
// "" when none is found (the site is then written without its search box).
std::string lunr_library();

// The search data as a script: every table, column, view, rule (with its messages), form,
// report, command file and procedure, each with the page it is on.
std::string search_data_script(const Site& site);

#endif  // VESPRA_TOOLS_VQDOC_SITE_ASSETS_H
