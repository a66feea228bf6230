// tools/vqdoc/driver.cpp: the run order of vqdoc, one step a call.
#include <memory>
#include <new>

#include "common/checked_output.h"
#include "platform/platform.h"
#include "tools/vqdoc/gather.h"
#include "tools/vqdoc/listings.h"
#include "tools/vqdoc/render.h"
#include "tools/vqdoc/site_assets.h"
#include "tools/vqdoc/site_pages.h"
#include "tools/vqdoc/site_text.h"
#include "tools/vqdoc/vqdoc.h"

namespace {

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
  int code = gather_dictionary(args, args.database, "the database", &model->database, why,               // 2
                               &model->relations);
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

// What a site read as a user who may not read some dictionary tables leaves out, for standard
// error (the pages say it too).
std::string partial_notes(const DocModel& model) {
  if (model.database.refused.empty() && model.findings_unread.empty()) return "";
  const std::vector<std::string>& tables = model.database.refused.empty() ? model.findings_unread : model.database.refused;
  std::string names;
  for (const std::string& t : tables) names += (names.empty() ? "" : ", ") + t;
  std::string left_out = tables.size() == 1 ? "the site leaves out what it holds" : "the site leaves out what they hold";
  if (!model.findings_not_checked.empty())
    left_out += " and the checker " + std::to_string(model.findings_not_checked.size()) + " of its checks";
  return "this user may not read " + names + ": " + left_out + "; give --user OWNER (the database's owner) to document everything\n";
}

int make_site(const VqdocArgs& args, VqdocRun* run) {
  std::string why;
  const std::string work = make_work_folder(args.output, &why);
  if (work.empty()) {
    run->error = why;
    return kVqdocOutput;
  }
  DocModel model;
  SiteFolder folder;
  std::unique_ptr<SitePages> pages;
  int code = folder.open(work, args.output) ? gather(args, work, &model, &folder, &pages, &why) : kVqdocOutput;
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
    std::string mark = program_version_text(kVqdocHelp);
    mark.pop_back();  // its line end
    if (!drawn) {
      code = kVqdocOutput;
    } else if (!folder.add(kSiteMark, mark + " wrote this site; vqdoc replaces this folder when it writes the site again.\n") ||
               !folder.publish()) {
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
  run->notes += partial_notes(model);
  run->index = args.output + (args.markdown ? "/index.md" : "/index.html");
  return kVqdocOk;
}

}  // namespace

int run_vqdoc(const VqdocArgs& args, VqdocRun* run) {
  run->error.clear();
  run->notes.clear();
  run->index.clear();
  try {
    return make_site(args, run);
  } catch (const std::bad_alloc&) {
    run->error = "out of memory";
    run->notes.clear();
    return kVqdocOutput;
  }
}

int vqdoc_main(int argc, const char* const* argv) {
  if (int code = 0; answer_help_or_version(kVqdocHelp, argc, argv, &code)) return code;
  VqdocArgs args;
  std::string why;
  if (!parse_vqdoc_args(argc, argv, &args, &why)) {
    say_failure("vqdoc", why);
    return write_usage(kVqdocHelp);
  }
  VqdocRun run;
  const int code = run_vqdoc(args, &run);
  if (code != kVqdocOk) {  // the one line of a failing exit
    say_exit_failure(kVqdocHelp, code, run.error);
    return code;
  }
  for (size_t from = 0; from < run.notes.size();) {
    const size_t end = run.notes.find('\n', from);
    say_failure("vqdoc", run.notes.substr(from, end - from));
    from = end == std::string::npos ? run.notes.size() : end + 1;
  }
  // The index page's path through the one checked output: a full disk or a closed pipe is a
  // failure, though the site is in place.
  CheckedOutput out;
  output_to_stdout(&out);
  output_write(&out, run.index + "\n");
  if (!output_close(&out)) {
    say_failure("vqdoc", out.error + " (the site itself is written: " + run.index + ")");
    return kVqdocOutput;
  }
  return kVqdocOk;
}
