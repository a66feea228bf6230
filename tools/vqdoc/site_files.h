// tools/vqdoc/site_files.h: the folder a site is written into, file by file, under a temporary
// name beside the output folder, and renamed to the output's name when all of it is written,
// so the output folder holds a complete site or what it held before.
// Guarantees:
//   1. An existing output folder is replaced only when it holds the mark file of a site (one
//      vqdoc wrote); anything else there is refused and left alone.
//   2. A file is written when it is added, through the checked output (in place: the work folder
//      is the staging), and its content can then be let go, so the site is never held in memory
//      whole; every write, the final flush and the close are checked, the first failure is kept
//      and publish() refuses.
//   3. Every failure is named in a person's words with the system's reason, and a file or
//      folder of the site by its place in the output folder as the user named it
//      ("cannot write site/tables/customer.html: File too large"), never by the work folder's.
//   4. The work folder is named absolutely (the programs run in its subfolders are given paths
//      in it) and is removed by the caller in every case.
#ifndef VESPRA_TOOLS_VQDOC_SITE_FILES_H
#define VESPRA_TOOLS_VQDOC_SITE_FILES_H

#include <set>
#include <string>
#include <string_view>

// The work folder: a new folder beside the output, where the site is made. "" with *why.
std::string make_work_folder(const std::string& output, std::string* why);

class SiteFolder {
 public:
  // Makes work/site, where the files go; `output` is the site's folder as the user named it.
  // False with the reason in why().
  bool open(const std::string& work, const std::string& output);
  // Writes a file of the site (path inside the site: "tables/customer.html"); its folders are
  // made. False, with the reason kept, when it cannot be written (and after any earlier failure).
  bool add(const std::string& path, std::string_view content);
  // Renames the site to the output folder, an older site there moved aside first. False with
  // the reason.
  bool publish();
  const std::string& why() const { return why_; }

 private:
  std::string work_, site_, output_, why_;
  std::set<std::string> made_;
};

#endif  // VESPRA_TOOLS_VQDOC_SITE_FILES_H
