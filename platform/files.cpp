// platform/files.cpp: DOS file handles on Linux descriptors.
// Opens with an access-and-sharing code, creates, seeks, reads and writes exact byte counts,
// closes and deletes. Files are always untranslated: bytes go through unchanged. The position of
// a regular file is kept in its handle, and its reads and writes are positioned host calls, so a
// seek followed by a read or a write costs one host call instead of two.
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
//   7. A seek, read or write answers as the host's lseek, read and write on the descriptor would:
//      the same counts, positions and errors; only the number of host calls differs.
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
// Positions up to here are kept in the handle without asking the host: every file system the
// files live on takes them. A seek further out is put to the host, which may refuse it.
constexpr int64_t kMaxKeptPosition = int64_t{1} << 40;
std::vector<PlatOpenFile> g_files;

bool is_read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

int add_handle(int fd, const PlatOpenCode& mode, bool regular) {
  PlatOpenFile entry{fd, mode.read, mode.write, regular, 0, {}};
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
  ++plat_calls.opens;
  int fd = open(path.c_str(), O_RDWR | common);
  if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS && errno != ETXTBSY))
    return fd;
  if (mode.read && mode.write) return -1;
  ++plat_calls.opens;
  return open(path.c_str(), (mode.write ? O_WRONLY : O_RDONLY) | common);
}

// Finishes an open: refuses directories and pipes, turns blocking back on and claims the sharing mode.
// *regular tells whether the file is a regular file. Closes fd and returns -1 on failure.
int finish_open(int fd, const PlatOpenCode& mode, bool* regular) {
  struct stat st;
  ++plat_calls.stats;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    return plat_fail_host(err, kDosErrAccessDenied);
  }
  // A directory is no file to DOS; a pipe or socket would make reads wait forever (this open
  // counts as its own writer), so those are refused as well.
  if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    close(fd);
    return S_ISDIR(st.st_mode) ? plat_fail_host(EISDIR, kDosErrAccessDenied)
                               : plat_fail_text(kDosErrAccessDenied, "not a regular file");
  }
  *regular = S_ISREG(st.st_mode);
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
    ++plat_calls.stats;
    if (stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && is_read_only(st))
      return plat_fail_text(kDosErrAccessDenied, "the file is read-only");
  }
  int fd = open_host(path, mode);
  if (fd < 0) return plat_fail_host(errno, kDosErrAccessDenied);
  bool regular = false;
  if (finish_open(fd, mode, &regular) < 0) return -1;
  return add_handle(fd, mode, regular);
}

namespace {

int create_file(const char* dos_name, bool follow_link) {
  std::string path;
  if (!plat_host_path(dos_name, true, &path)) return -1;
  struct stat st;
  ++plat_calls.stats;
  if ((follow_link ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) == 0) {
    if (S_ISLNK(st.st_mode)) return plat_fail_text(kDosErrAccessDenied, "is a symbolic link");
    if (S_ISDIR(st.st_mode)) return plat_fail_host(EISDIR, kDosErrAccessDenied);
    if (is_read_only(st)) return plat_fail_text(kDosErrAccessDenied, "the file is read-only");
  }
  ++plat_calls.opens;
  // O_NOFOLLOW also refuses a link planted between the look and the open.
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow_link ? 0 : O_NOFOLLOW);
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0 && !follow_link && errno == ELOOP)
    return plat_fail_text(kDosErrAccessDenied, "is a symbolic link");
  if (fd < 0) return plat_fail_host(errno, kDosErrAccessDenied);
  const PlatOpenCode read_write_deny_none = {true, true, false, false};
  bool regular = false;
  if (finish_open(fd, read_write_deny_none, &regular) < 0) return -1;
  // Only a regular file is emptied: a device (/dev/null, a terminal) is written as it is.
  if (regular && ftruncate(fd, 0) != 0) {
    int err = errno;
    close(fd);
    return plat_fail_host(err, kDosErrAccessDenied);
  }
  return add_handle(fd, read_write_deny_none, regular);
}

}  // namespace

int plat_create(const char* dos_name) { return create_file(dos_name, true); }

int plat_create_no_follow(const char* dos_name) { return create_file(dos_name, false); }

int64_t plat_seek(int handle, int64_t offset) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  if (offset < 0) return plat_fail(kDosErrInvalidParameter);
  if (f->positioned && offset <= kMaxKeptPosition) {
    // The host accepts any such offset of a regular file; the next read or write goes there.
    f->position = offset;
    return offset;
  }
  ++plat_calls.seeks;
  off_t at = lseek(f->fd, static_cast<off_t>(offset), SEEK_SET);
  if (at < 0) return plat_fail_host(errno, kDosErrInvalidParameter);
  if (f->positioned) f->position = at;
  return at;
}

int32_t plat_read(int handle, void* buf, int32_t count) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  if (count < 0 || (buf == nullptr && count > 0)) return plat_fail(kDosErrInvalidParameter);
  if (!f->can_read) return plat_fail(kDosErrAccessDenied);
  int32_t done = 0;
  while (done < count) {
    char* to = static_cast<char*>(buf) + done;
    size_t want = static_cast<size_t>(count - done);
    ++plat_calls.reads;
    ssize_t n = f->positioned ? pread(f->fd, to, want, static_cast<off_t>(f->position))
                              : read(f->fd, to, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      // EBADF on a handle that is open means it was not opened for reading.
      int err = errno;
      return err == EBADF ? plat_fail(kDosErrAccessDenied) : plat_fail_host(err, kDosErrReadFault);
    }
    if (n == 0) break;
    done += static_cast<int32_t>(n);
    if (f->positioned) f->position += n;
  }
  plat_calls.bytes_read += static_cast<uint64_t>(done);
  return done;
}

int32_t plat_write(int handle, const void* buf, int32_t count) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  if (count < 0 || (buf == nullptr && count > 0)) return plat_fail(kDosErrInvalidParameter);
  if (!f->can_write) return plat_fail(kDosErrAccessDenied);
  int32_t done = 0;
  while (done < count) {
    const char* from = static_cast<const char*>(buf) + done;
    size_t want = static_cast<size_t>(count - done);
    ++plat_calls.writes;
    ssize_t n = f->positioned ? pwrite(f->fd, from, want, static_cast<off_t>(f->position))
                              : write(f->fd, from, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      // A full disk shows as a short count, as on DOS, once something was written; the reason
      // is kept for plat_last_error_text() all the same.
      if ((err == ENOSPC || err == EDQUOT) && done > 0) {
        plat_fail_host(err, kDosErrWriteFault);
        break;
      }
      return err == EBADF ? plat_fail(kDosErrAccessDenied) : plat_fail_host(err, kDosErrWriteFault);
    }
    done += static_cast<int32_t>(n);
    if (f->positioned) f->position += n;
  }
  plat_calls.bytes_written += static_cast<uint64_t>(done);
  return done;
}

int64_t plat_handle_size(int handle) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  struct stat st;
  ++plat_calls.stats;
  if (fstat(f->fd, &st) != 0) return plat_fail_host(errno, kDosErrReadFault);
  return st.st_size;
}

int plat_close(int handle) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  // Closing the descriptor ends the sharing claim and every byte-range lock of this open.
  int fd = f->fd;
  f->fd = -1;
  f->locks.clear();
  ++plat_calls.closes;
  close(fd);
  return 0;
}

int plat_delete(const char* dos_name) {
  std::string path;
  if (!plat_host_path(dos_name, false, &path)) return -1;
  struct stat st;
  ++plat_calls.stats;
  if (lstat(path.c_str(), &st) != 0)
    return plat_fail_host(errno, kDosErrFileNotFound);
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
    return plat_fail_host(errno, kDosErrAccessDenied);
  return 0;
}
