// tools/vqdoc/listings.cpp: the printable listings: dictdoc's report of the whole dictionary and
// appxref's call tree, cross-reference and error list, each made readable by lstview as pages of
// 60 lines. Each program runs in the work folder with its message file beside it; a listing
// that cannot be made is named with the reason and the site is written without it.
#include "tools/vqdoc/listings.h"

#include "platform/platform.h"
#include "tools/vqdoc/helpers.h"

namespace {

// A listing rendered by lstview into the site's listings/ folder. "" with *why.
std::string rendered(const std::string& listing, const std::string& name, SiteFolder* files, std::string* why) {
  const std::string lstview = tool_program("lstview");
  if (lstview.empty()) {
    *why = "lstview is not installed beside vqdoc";
    return "";
  }
  const std::string text = listing + ".txt";
  HelperResult r = run_helper(lstview, {"--lines", "60", "--output", text, listing});
  std::string bytes;
  if (r.status != 0 || !read_whole_file(text, &bytes)) {
    *why = "lstview failed (status " + std::to_string(r.status) + ")";
    return "";
  }
  const std::string page = "listings/" + name + ".txt";
  if (!files->add(page, bytes)) {
    *why = files->why();
    return "";
  }
  return page;
}

}  // namespace

ListingsRun start_listings(const VqdocArgs& args, const std::string& work) {
  ListingsRun run;
  run.dir = work + "/listings";
  run.report = run.dir + "/DICTIONARY.DOC";
  const std::string dictdoc = tool_program("dictdoc"), messages = message_file("dict.msg");
  std::string bytes;
  if (dictdoc.empty() || messages.empty()) {
    run.why = dictdoc.empty() ? "dictdoc is not installed beside vqdoc" : "its message file dict.msg is not found";
  } else if (plat_make_directory(run.dir.c_str()) != 0 || !read_whole_file(messages, &bytes) ||
             !write_file_bytes(run.dir + "/dict.msg", bytes)) {
    run.why = "the work folder cannot be written";
  } else {
    run.handle = start_helper(dictdoc, {absolute_path(args.database), run.report, "0", args.user.empty() ? "NONE" : args.user},
                              run.dir, run.dir + "/dictdoc.out", run.dir + "/dictdoc.err");
    if (run.handle < 0) run.why = "dictdoc cannot be started";
  }
  return run;
}

void finish_listings(const VqdocArgs& args, const ListingsRun& run, const std::string& work, DocModel* model,
                     SiteFolder* files) {
  DocListing dictionary{"The data dictionary (dictdoc, every section)", "", run.why};
  if (run.handle >= 0) {
    const int status = wait_helper(run.handle);
    if (status != 0) dictionary.why = "dictdoc ended with exit code " + std::to_string(status) +
                                      (status == 2 ? " (the owner's name is needed: --user)" : "");
    else dictionary.page = rendered(run.report, "dictionary", files, &dictionary.why);
  }
  model->listings.push_back(dictionary);
  if (!args.start_file || !model->application) return;
  DocListing application{"The application's call tree, cross-reference and error list (appxref)", "", ""};
  PlatFileStatus status;
  std::string listing = work + "/listing/CALLTREE.LST";
  if (!plat_file_status(listing.c_str(), &status)) listing = work + "/analysis/CALLTREE.LST";
  if (!plat_file_status(listing.c_str(), &status)) application.why = "the analysis wrote no listing";
  else application.page = rendered(listing, "application", files, &application.why);
  model->listings.push_back(application);
}
