// tools/vqdoc/site_files.h: the files of a site, made in memory, and how they reach the disk.
// write_site() writes every file into a new folder beside the output folder and renames that
// folder to the output's name only when all of it is written, so the output folder holds a
// complete site or what it held before.
// Guarantees:
//   1. An existing output folder is replaced only when it holds the mark file of a site (one
//      vqdoc wrote); anything else there is refused and left alone.
//   2. On any failure the new folder is removed again and the reason is given.
#ifndef VESPRA_TOOLS_VQDOC_SITE_FILES_H
#define VESPRA_TOOLS_VQDOC_SITE_FILES_H

#include <map>
#include <string>

// Path inside the site ("tables/customer.html") -> content.
using SiteFiles = std::map<std::string, std::string>;

// The work folder: a new folder beside the output, where the site is made. "" with *why.
std::string make_work_folder(const std::string& output, std::string* why);

// Writes the files into work/site and renames it to output. False with *why.
bool write_site(const SiteFiles& files, const std::string& work, const std::string& output, std::string* why);

#endif  // VESPRA_TOOLS_VQDOC_SITE_FILES_H
