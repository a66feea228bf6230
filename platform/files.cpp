// platform/files.cpp: DOS file handles on Linux descriptors.
// Opens with an access-and-sharing code, creates, seeks, reads and writes exact byte counts,
// closes and deletes. Files are always untranslated: bytes go through unchanged.
// Guarantees:
//   1. Handles are small numbers from 5 up (0-4 are DOS's standard devices); a number that is not
//      an open handle answers 6 and touches no host descriptor.
//   2. Every open holds a sharing claim (share_modes.cpp) for as long as it is open; an open that
//      DOS would refuse fails with 32 and leaves nothing open.
//   3. Descriptors are close-on-exec, so a spooler or other child program never inherits a
//      database file or its locks.
//   4. A file without any write permission bit is read-only in the DOS sense: it cannot be opened
//      for writing, created over or deleted (error 5), also when running as root.
//   5. A create never truncates a file that another open denies writing to (32 instead).
//   6. The access of the open code is enforced here: a read through a write-only handle or a
//      write through a read-only one fails with 5. The host descriptor is read-write whenever
//      the host permits, because sharing claims and byte-range locks need it (a lock is an
//      exclusive lock, which Linux grants only on a descriptor open for writing).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/plat_internal.h"
#include "platform/platform.h"

namespace {

constexpr int kFirstHandle = 5;
std::vector<PlatOpenFile> g_files;

bool is_read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

int add_handle(int fd, const PlatOpenCode& mode) {
  PlatOpenFile entry{fd, mode.read, mode.write, {}};
  for (size_t i = 0; i < g_files.size(); ++i) {
    if (g_files[i].fd < 0) {
      g_files[i] = entry;
      return static_cast<int>(i) + kFirstHandle;
    }
  }
  g_files.push_back(entry);
  return static_cast<int>(g_files.size()) - 1 + kFirstHandle;
}

// Opens read-write when the host permits, else with just the access asked for.
int open_host(const std::string& path, const PlatOpenCode& mode) {
  const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = open(path.c_str(), O_RDWR | common);
  if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS && errno != ETXTBSY))
    return fd;
  if (mode.read && mode.write) return -1;
  return open(path.c_str(), (mode.write ? O_WRONLY : O_RDONLY) | common);
}

// Finishes an open: refuses directories and pipes, turns blocking back on and claims the sharing mode.
// Closes fd and returns -1 on failure.
int finish_open(int fd, const PlatOpenCode& mode) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    return plat_fail(plat_dos_error_from_errno(err, kDosErrAccessDenied));
  }
  // A directory is no file to DOS; a pipe or socket would make reads wait forever (this open
  // counts as its own writer), so those are refused as well.
  if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    close(fd);
    return plat_fail(kDosErrAccessDenied);
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  int share = plat_claim_sharing(fd, mode);
  if (share != 0) {
    close(fd);
    return plat_fail(share);
  }
  return fd;
}

}  // namespace

PlatOpenFile* plat_handle_entry(int handle) {
  long index = static_cast<long>(handle) - kFirstHandle;
  if (index < 0 || index >= static_cast<long>(g_files.size()) || g_files[index].fd < 0) {
    plat_fail(kDosErrInvalidHandle);
    return nullptr;
  }
  return &g_files[index];
}

int plat_open(const char* dos_name, int code) {
  PlatOpenCode mode;
  if (!plat_decode_open_code(code, &mode)) return plat_fail(kDosErrInvalidAccess);
  std::string path;
  if (!plat_host_path(dos_name, false, &path)) return -1;
  if (mode.write) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && is_read_only(st))
      return plat_fail(kDosErrAccessDenied);
  }
  int fd = open_host(path, mode);
  if (fd < 0) return plat_fail(plat_dos_error_from_errno(errno, kDosErrAccessDenied));
  if (finish_open(fd, mode) < 0) return -1;
  return add_handle(fd, mode);
}

int plat_create(const char* dos_name) {
  std::string path;
  if (!plat_host_path(dos_name, true, &path)) return -1;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode) || is_read_only(st)) return plat_fail(kDosErrAccessDenied);
  }
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return plat_fail(plat_dos_error_from_errno(errno, kDosErrAccessDenied));
  const PlatOpenCode read_write_deny_none = {true, true, false, false};
  if (finish_open(fd, read_write_deny_none) < 0) return -1;
  if (ftruncate(fd, 0) != 0) {
    int err = errno;
    close(fd);
    return plat_fail(plat_dos_error_from_errno(err, kDosErrAccessDenied));
  }
  return add_handle(fd, read_write_deny_none);
}

int64_t plat_seek(int handle, int64_t offset) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  if (offset < 0) return plat_fail(kDosErrInvalidParameter);
  off_t at = lseek(f->fd, static_cast<off_t>(offset), SEEK_SET);
  if (at < 0) return plat_fail(plat_dos_error_from_errno(errno, kDosErrInvalidParameter));
  return at;
}

int32_t plat_read(int handle, void* buf, int32_t count) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  if (count < 0 || (buf == nullptr && count > 0)) return plat_fail(kDosErrInvalidParameter);
  if (!f->can_read) return plat_fail(kDosErrAccessDenied);
  int32_t done = 0;
  while (done < count) {
    ssize_t n = read(f->fd, static_cast<char*>(buf) + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // EBADF on a handle that is open means it was not opened for reading.
      int err = errno;
      return plat_fail(err == EBADF ? kDosErrAccessDenied
                                    : plat_dos_error_from_errno(err, kDosErrReadFault));
    }
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

int32_t plat_write(int handle, const void* buf, int32_t count) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  if (count < 0 || (buf == nullptr && count > 0)) return plat_fail(kDosErrInvalidParameter);
  if (!f->can_write) return plat_fail(kDosErrAccessDenied);
  int32_t done = 0;
  while (done < count) {
    ssize_t n =
        write(f->fd, static_cast<const char*>(buf) + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      // A full disk shows as a short count, as on DOS, once something was written.
      if ((err == ENOSPC || err == EDQUOT) && done > 0) break;
      return plat_fail(err == EBADF ? kDosErrAccessDenied
                                    : plat_dos_error_from_errno(err, kDosErrWriteFault));
    }
    done += static_cast<int32_t>(n);
  }
  return done;
}

int64_t plat_handle_size(int handle) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  struct stat st;
  if (fstat(f->fd, &st) != 0) return plat_fail(plat_dos_error_from_errno(errno, kDosErrReadFault));
  return st.st_size;
}

int plat_close(int handle) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  // Closing the descriptor ends the sharing claim and every byte-range lock of this open.
  int fd = f->fd;
  f->fd = -1;
  f->locks.clear();
  close(fd);
  return 0;
}

int plat_delete(const char* dos_name) {
  std::string path;
  if (!plat_host_path(dos_name, false, &path)) return -1;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return plat_fail(plat_dos_error_from_errno(errno, kDosErrFileNotFound));
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && is_read_only(st)))
    return plat_fail(kDosErrAccessDenied);
  if (S_ISREG(st.st_mode)) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
      bool in_use = plat_file_in_use(fd);
      close(fd);
      if (in_use) return plat_fail(kDosErrSharing);
    }
  }
  if (unlink(path.c_str()) != 0)
    return plat_fail(plat_dos_error_from_errno(errno, kDosErrAccessDenied));
  return 0;
}
