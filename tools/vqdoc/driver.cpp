// tools/vqdoc/driver.cpp: the run order of vqdoc, one step a call.
#include <cstdio>
#include <memory>

#include "platform/platform.h"
#include "tools/vqdoc/gather.h"
#include "tools/vqdoc/listings.h"
#include "tools/vqdoc/render.h"
#include "tools/vqdoc/site_assets.h"
#include "tools/vqdoc/site_pages.h"
#include "tools/vqdoc/site_text.h"
#include "tools/vqdoc/vqdoc.h"

namespace {

constexpr const char kVersion[] = "vqdoc 1.0";

std::string base_name(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string default_title(const VqdocArgs& args) {
  std::string title = "Database " + show_text(base_name(args.database));
  if (args.start_file) title += " and its application";
  return title;
}

// appxref (for the printable listing) and the checker run in the background while the
// application is read. Every program that opens the database opens it alone (the library opens
// it exclusively unless the database is set for several users), so the database is read before
// the checker starts and the dictionary's listing is made after it has ended; the programs are
// waited for in every case, so none outlives the run.
int gather(const VqdocArgs& args, const std::string& work, DocModel* model, SiteFolder* files,
           std::unique_ptr<SitePages>* pages, std::string* why) {
  model->title = args.title.empty() ? default_title(args) : show_text(args.title);
  const ListingRun listing = start_application_listing(args, work);                                    // 1
  int code = gather_dictionary(args, args.database, &model->database, why, &model->relations);         // 2
  if (code == kVqdocOk) code = gather_changes(args, model, why);                                       // 3
  if (code != kVqdocOk) {
    abandon_listing(listing);
    return code;
  }
  const FindingsRun findings = start_findings(args, work);                                             // 4
  code = gather_application(args, model, why);                                                         // 5
  if (code == kVqdocOk) {
    find_uses(model);                                                                                  // 6
    *pages = std::make_unique<SitePages>(*model);  // what needs no findings, while the checker runs  // 7
  }
  finish_findings(findings, model);                                                                    // 8
  if (code != kVqdocOk) {
    abandon_listing(listing);
    return code;
  }
  make_listings(args, listing, work, model, files);                                                    // 9
  return kVqdocOk;
}

}  // namespace

int run_vqdoc(const VqdocArgs& args, VqdocRun* run) {
  std::string why;
  const std::string work = make_work_folder(args.output, &why);
  if (work.empty()) {
    run->error = why;
    return kVqdocOutput;
  }
  DocModel model;
  SiteFolder folder;
  std::unique_ptr<SitePages> pages;
  int code = folder.open(work) ? gather(args, work, &model, &folder, &pages, &why) : kVqdocOutput;
  if (code == kVqdocOutput && why.empty()) why = folder.why();
  if (code == kVqdocOk) {
    Site site = pages ? pages->finish() : build_site(model);
    pages.reset();
    model.application.reset();  // the pages hold what they show of it
    bool drawn;  // every page written
    if (args.markdown) {
      drawn = render_markdown(&site, &folder, &why, &run->notes);
    } else {
      const std::string lunr = lunr_library();
      if (lunr.empty()) run->notes += "the search library lunr.js (Debian's libjs-lunr) is not installed: the site has no search box\n";
      drawn = render_html(&site, lunr, work, &folder, &why, &run->notes);
    }
    if (!drawn) {
      code = kVqdocOutput;
    } else if (!folder.add(kSiteMark, std::string(kVersion) + " wrote this site; vqdoc replaces this folder when it writes the site again.\n") ||
               !folder.publish(args.output)) {
      why = folder.why();
      code = kVqdocOutput;
    }
  }
  plat_remove_tree(work.c_str());
  if (code != kVqdocOk) {
    run->error = why;
    return code;
  }
  for (const DocListing& l : model.listings)
    if (l.page.empty()) run->notes += l.title + " is not in the site: " + l.why + "\n";
  if (!model.findings_run && args.start_file) run->notes += "no findings: " + model.findings_why + "\n";
  run->index = args.output + (args.markdown ? "/index.md" : "/index.html");
  return kVqdocOk;
}

int vqdoc_main(int argc, const char* const* argv) {
  VqdocArgs args;
  std::string why;
  if (!parse_vqdoc_args(argc, argv, &args, &why)) {
    std::fprintf(stderr, "vqdoc: %s\n%s", why.c_str(), kVqdocUsageText);
    return kVqdocUsage;
  }
  if (args.help || args.version) {
    std::fputs(args.help ? kVqdocUsageText : "vqdoc 1.0\n", stdout);
    return kVqdocOk;
  }
  VqdocRun run;
  const int code = run_vqdoc(args, &run);
  size_t from = 0;
  while (from < run.notes.size()) {
    const size_t end = run.notes.find('\n', from);
    std::fprintf(stderr, "vqdoc: %s\n", run.notes.substr(from, end - from).c_str());
    from = end + 1;
  }
  if (code != kVqdocOk) {
    std::fprintf(stderr, "vqdoc: %s\n", run.error.c_str());
    return code;
  }
  std::printf("%s\n", run.index.c_str());
  return std::fflush(stdout) == 0 ? kVqdocOk : kVqdocOutput;
}
