// tools/vqdoc/site_files.cpp: writing a site file by file under a temporary name and renaming it.
#include "tools/vqdoc/site_files.h"

#include <set>

#include "common/checked_output.h"
#include "common/file_errors.h"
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
    *why = "cannot write the site " + output + ": the folder " + parent + " does not exist; make it first";
    return "";
  }
  if (plat_file_status(output.c_str(), &status)) {
    if (!status.is_directory) {
      *why = "cannot write the site " + output + ": it is a file, not a folder; give a new folder";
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
    *why = "cannot make the site's work folder in " + parent + ": " + last_file_error_reason();
    return "";
  }
  return work;
}

bool SiteFolder::open(const std::string& work, const std::string& output) {
  work_ = work;
  site_ = work + "/site";
  output_ = output;
  made_ = {site_};
  if (plat_make_directory(site_.c_str()) != 0) why_ = "cannot make the site's work folder in " + work + ": " + last_file_error_reason();
  return why_.empty();
}

bool SiteFolder::add(const std::string& path, std::string_view content) {
  if (!why_.empty()) return false;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (made_.insert(site_ + "/" + dir).second && plat_make_directory((site_ + "/" + dir).c_str()) != 0) {
      why_ = file_failure("make the folder", output_ + "/" + dir);
      return false;
    }
  }
  CheckedOutput out;
  if (output_create_as(&out, site_ + "/" + path, output_ + "/" + path)) {
    output_write(&out, content);
    output_close(&out);
  }
  if (output_failed(&out)) why_ = out.error;
  return why_.empty();
}

bool SiteFolder::publish() {
  if (!why_.empty()) return false;
  PlatFileStatus status;
  const bool replace = plat_file_status(output_.c_str(), &status);
  const std::string old = work_ + "/old";
  if (replace && plat_rename(output_.c_str(), old.c_str()) != 0) {
    why_ = "cannot move the older site " + output_ + " aside to replace it: " + last_file_error_reason();
    return false;
  }
  if (plat_rename(site_.c_str(), output_.c_str()) != 0) {
    why_ = file_failure("rename the new site to", output_);
    if (replace) plat_rename(old.c_str(), output_.c_str());
    return false;
  }
  return true;
}
