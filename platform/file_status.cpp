// platform/file_status.cpp: size and time of last change of a named file.
// The time is the host's modification time in local time, to the second.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/plat_internal.h"
#include "platform/platform.h"

bool plat_file_status(const char* dos_name, PlatFileStatus* out) {
  std::string path;
  if (!plat_host_path(dos_name, false, &path)) return false;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    plat_fail(plat_dos_error_from_errno(errno, kDosErrFileNotFound));
    return false;
  }
  out->is_directory = S_ISDIR(st.st_mode);
  out->size = out->is_directory ? 0 : static_cast<int64_t>(st.st_size);
  plat_local_time(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, &out->modified);
  return true;
}
