// tools/vqdoc/listings.cpp: the printable listings (see listings.h). Each program runs in a work
// folder of its own with its message file beside it; a listing that cannot be made is named with
// the reason and the site is written without it.
#include "tools/vqdoc/listings.h"

#include "common/file_errors.h"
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
    *why = "lstview could not render it (" + helper_failure(r.status, r.errors) + ")";
    return "";
  }
  const std::string page = "listings/" + name + ".txt";
  if (!files->add(page, bytes)) {
    *why = files->why();
    return "";
  }
  return page;
}

// A program of the tool set with its message file, in a work folder of its own. -1 with *why.
int start_in_folder(const std::string& program, const std::string& message, const std::vector<std::string>& words,
                    const std::string& dir, const std::vector<std::pair<std::string, std::string>>& extra, std::string* why) {
  const std::string path = tool_program(program), messages = message_file(message);
  std::string bytes;
  if (path.empty() || messages.empty()) {
    *why = path.empty() ? program + " is not installed beside vqdoc" : "its message file " + message + " is not found";
    return -1;
  }
  if (plat_make_directory(dir.c_str()) != 0) {
    *why = file_failure("make the work folder", dir);
    return -1;
  }
  if (!read_whole_file(messages, &bytes)) {
    *why = file_failure("read", messages);
    return -1;
  }
  bool written = write_file_bytes(dir + "/" + message, bytes, why);
  for (const auto& [name, content] : extra) written = written && write_file_bytes(dir + "/" + name, content, why);
  if (!written) return -1;
  const int handle = start_helper(path, words, dir, dir + "/" + program + ".out", dir + "/" + program + ".err");
  if (handle < 0) *why = program + " cannot be started";
  return handle;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

ListingRun start_application_listing(const VqdocArgs& args, const std::string& work) {
  ListingRun run;
  if (!args.start_file) return run;
  run.dir = work + "/listing";
  run.listing = run.dir + "/CALLTREE.LST";
  const std::string start = absolute_path(*args.start_file);
  const std::string app_dir = directory_of(start), name = start.substr(start.rfind('/') + 1);
  // The application's TAVO.CFG as appxref reads it from its current directory: the current
  // directory's, else the application directory's, else an empty record.
  std::string config;
  if (!read_whole_file("TAVO.CFG", &config) && !read_whole_file(app_dir + "/TAVO.CFG", &config)) config.assign(174, '\0');
  std::vector<std::string> words = {"80", "1", "1", "CALLTREE.LST", app_dir == "/" ? "/" : app_dir + "/"};
  if (args.procedure) words.insert(words.end(), {*args.procedure, "IN", name});
  else words.push_back(name);
  run.handle = start_in_folder("appxref", "ky_call.msg", words, run.dir, {{"TAVO.CFG", config}}, &run.why);
  return run;
}

void abandon_listing(const ListingRun& application) { wait_helper(application.handle); }

void make_listings(const VqdocArgs& args, const ListingRun& application, const std::string& work, DocModel* model,
                   SiteFolder* files) {
  DocListing dictionary{"The data dictionary (dictdoc, every section)", "", ""};
  const std::string dir = work + "/listings", report = dir + "/DICTIONARY.DOC";
  const int handle = start_in_folder("dictdoc", "dict.msg",
                                     {absolute_path(args.database), report, "0", args.user.empty() ? "NONE" : args.user}, dir,
                                     {}, &dictionary.why);
  if (handle >= 0) {
    const int status = wait_helper(handle);
    std::string errors;
    read_whole_file(dir + "/dictdoc.err", &errors);
    if (status == 2) dictionary.why = "dictdoc needs the owner's name; give --user OWNER (the database's owner)";
    else if (status != 0) dictionary.why = "dictdoc could not make it (" + helper_failure(status, errors) + ")";
    else dictionary.page = rendered(report, "dictionary", files, &dictionary.why);
  }
  model->listings.push_back(dictionary);
  if (!args.start_file) return;
  DocListing listing{"The application's call tree, cross-reference and error list (appxref)", "", application.why};
  if (application.handle >= 0) {
    const int status = wait_helper(application.handle);
    PlatFileStatus file;
    if (status < 0 || status > 2 || !plat_file_status(application.listing.c_str(), &file)) {
      std::string errors;
      read_whole_file(application.dir + "/appxref.err", &errors);
      listing.why = "appxref could not make it (" + helper_failure(status, errors) + ")";
    } else listing.page = rendered(application.listing, "application", files, &listing.why);
  }
  model->listings.push_back(listing);
}
