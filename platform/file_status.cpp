// platform/file_status.cpp: size and time of last change of a named file, and whether two names
// are one file. The time is the host's modification time in local time, to the second; a file is
// the same when its device and inode are.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/plat_internal.h"
#include "platform/platform.h"

bool plat_file_status(const char* dos_name, PlatFileStatus* out) {
  std::string path;
  if (!plat_host_path(dos_name, false, &path)) return false;
  struct stat st;
  ++plat_calls.stats;
  if (stat(path.c_str(), &st) != 0) {
    plat_fail_host(errno, kDosErrFileNotFound);
    return false;
  }
  out->is_directory = S_ISDIR(st.st_mode);
  out->size = out->is_directory ? 0 : static_cast<int64_t>(st.st_size);
  plat_local_time(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, &out->modified);
  return true;
}

bool plat_same_file(const char* dos_name_a, const char* dos_name_b) {
  std::string a, b;
  if (!plat_host_path(dos_name_a, false, &a) || !plat_host_path(dos_name_b, false, &b)) return false;
  struct stat sa, sb;
  plat_calls.stats += 2;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
