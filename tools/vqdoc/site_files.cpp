// tools/vqdoc/site_files.cpp: writing a site file by file under a temporary name and renaming it.
#include "tools/vqdoc/site_files.h"

#include <set>

#include "platform/platform.h"
#include "tools/vqdoc/helpers.h"
#include "tools/vqdoc/vqdoc.h"

namespace {

std::string parent_of(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
}

std::string base_of(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

std::string make_work_folder(const std::string& output, std::string* why) {
  const std::string parent = parent_of(output);
  PlatFileStatus status;
  if (!plat_file_status(parent.c_str(), &status) || !status.is_directory) {
    *why = "the folder " + parent + " for the site does not exist";
    return "";
  }
  if (plat_file_status(output.c_str(), &status)) {
    if (!status.is_directory) {
      *why = output + " is a file, not a folder for the site";
      return "";
    }
    if (!plat_file_status((output + "/" + kSiteMark).c_str(), &status)) {
      *why = output + " exists and is not a site vqdoc wrote; give a new folder or remove it";
      return "";
    }
  }
  const std::string host_parent = absolute_path(parent);
  std::string work;
  if (host_parent.empty() || !plat_make_unique_directory(host_parent.c_str(), ("." + base_of(output) + ".vqdoc-").c_str(), &work)) {
    *why = "no folder can be made in " + parent;
    return "";
  }
  return work;
}

bool SiteFolder::open(const std::string& work) {
  work_ = work;
  site_ = work + "/site";
  made_ = {site_};
  if (plat_make_directory(site_.c_str()) != 0) why_ = "the folder " + site_ + " cannot be made";
  return why_.empty();
}

bool SiteFolder::add(const std::string& path, const std::string& content) {
  if (!why_.empty()) return false;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = site_ + "/" + path.substr(0, slash);
    if (made_.insert(dir).second && plat_make_directory(dir.c_str()) != 0) {
      why_ = "the folder " + dir + " cannot be made";
      return false;
    }
  }
  if (!write_file_bytes(site_ + "/" + path, content)) why_ = "the file " + site_ + "/" + path + " cannot be written";
  return why_.empty();
}

bool SiteFolder::publish(const std::string& output) {
  if (!why_.empty()) return false;
  PlatFileStatus status;
  const bool replace = plat_file_status(output.c_str(), &status);
  const std::string old = work_ + "/old";
  if (replace && plat_rename(output.c_str(), old.c_str()) != 0) {
    why_ = "the old site " + output + " cannot be moved aside";
    return false;
  }
  if (plat_rename(site_.c_str(), output.c_str()) != 0) {
    if (replace) plat_rename(old.c_str(), output.c_str());
    why_ = "the site cannot be renamed to " + output;
    return false;
  }
  return true;
}
