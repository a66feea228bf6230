// platform/directories.cpp: folders made under a name of their own and removed whole, for a
// program that writes a folder of files under a temporary name and renames it when it is complete.
// Guarantees:
//   1. plat_make_unique_directory() never reuses an existing entry (mkdtemp).
//   2. plat_remove_tree() never follows a symbolic link out of the tree it removes.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/plat_internal.h"
#include "platform/platform.h"

namespace {

int remove_host_tree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return plat_dos_error_from_errno(errno, kDosErrFileNotFound);
  if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0 ? 0 : plat_dos_error_from_errno(errno, kDosErrAccessDenied);
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return plat_dos_error_from_errno(errno, kDosErrAccessDenied);
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  }
  closedir(dir);
  int first_error = 0;
  for (const std::string& name : names) {
    int error = remove_host_tree(path + "/" + name);
    if (error != 0 && first_error == 0) first_error = error;
  }
  if (rmdir(path.c_str()) != 0 && first_error == 0) first_error = plat_dos_error_from_errno(errno, kDosErrAccessDenied);
  return first_error;
}

}  // namespace

bool plat_make_unique_directory(const char* parent, const char* prefix, std::string* made) {
  std::string host;
  if (parent == nullptr || prefix == nullptr || !plat_host_path(parent, false, &host)) return false;
  std::string pattern = host + (host.empty() || host.back() == '/' ? "" : "/") + prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    plat_fail_host(errno, kDosErrAccessDenied);
    return false;
  }
  *made = buffer.data();
  return true;
}

int plat_remove_tree(const char* dos_name) {
  std::string host;
  if (dos_name == nullptr || !plat_host_path(dos_name, false, &host)) return -1;
  int error = remove_host_tree(host);
  return error == 0 ? 0 : plat_fail(error);
}
