// platform/locks.cpp: non-blocking DOS byte-range locks on open-file-description locks.
// A lock is exclusive and belongs to the handle (the open file description), not to the process:
// a second open of the same file in this process is refused like another process, and closing
// another handle of the file never drops it (classic POSIX record locks would do both wrong).
// Answers:
//   0   done
//   33  the range overlaps a lock held through another open (in any process), or, as on DOS,
//       one already held through this handle; an unlock that only partly covers a held range
//   55  the file system holding the file is gone (EIO, ESTALE, ENOLINK, ENOTCONN and the like)
//   1   the file system cannot lock at all; 36 the host ran out of locks; 6 a bad handle;
//   5   a handle of a file this user may not write (the host lends no exclusive lock there)
// An unlock must name exactly a range this handle locked. An unlock of a range this handle does
// not hold at all answers 0 and changes nothing (it still asks the file system, so a file system
// without locks is told apart by its answer). A length of 0 locks and unlocks nothing.
#include <fcntl.h>

#include <cerrno>

#include "platform/plat_internal.h"
#include "platform/platform.h"

namespace {

int g_forced_answer = 0;

bool overlaps(const PlatLockRange& r, uint32_t offset, uint32_t length) {
  uint64_t a0 = r.offset, a1 = uint64_t(r.offset) + r.length;
  uint64_t b0 = offset, b1 = uint64_t(offset) + length;
  return a0 < b1 && b0 < a1;
}

int answer(int dos_error) {
  if (dos_error != 0) plat_fail(dos_error);
  return dos_error;
}

int lock_errno_to_dos(int err) {
  if (err == EAGAIN || err == EACCES) return kDosErrLock;
  if (plat_errno_is_net_gone(err)) return kDosErrNetGone;
  if (err == ENOLCK) return kDosErrSharingBuffer;
  // The handle is valid, so EBADF means a descriptor the host opened read-only (a file this
  // user may not write), on which Linux grants no exclusive lock.
  if (err == EBADF) return kDosErrAccessDenied;
  return kDosErrInvalidFunction;
}

int ofd_range(int fd, short type, uint32_t offset, uint32_t length) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  for (;;) {
    ++plat_calls.locks;
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno != EINTR) return lock_errno_to_dos(errno);
  }
}

}  // namespace

void plat_test_set_lock_answer(int dos_error) { g_forced_answer = dos_error; }

int plat_lock(int handle, uint32_t offset, uint32_t length) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return kDosErrInvalidHandle;
  if (g_forced_answer != 0) return answer(g_forced_answer);
  if (length == 0) return 0;
  for (const PlatLockRange& r : f->locks) {
    if (overlaps(r, offset, length)) return answer(kDosErrLock);
  }
  int result = ofd_range(f->fd, F_WRLCK, offset, length);
  if (result == 0) f->locks.push_back(PlatLockRange{offset, length});
  return answer(result);
}

int plat_unlock(int handle, uint32_t offset, uint32_t length) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return kDosErrInvalidHandle;
  if (g_forced_answer != 0) return answer(g_forced_answer);
  if (length == 0) return 0;
  for (size_t i = 0; i < f->locks.size(); ++i) {
    const PlatLockRange& r = f->locks[i];
    if (r.offset == offset && r.length == length) {
      int result = ofd_range(f->fd, F_UNLCK, offset, length);
      if (result == 0) f->locks.erase(f->locks.begin() + static_cast<long>(i));
      return answer(result);
    }
  }
  for (const PlatLockRange& r : f->locks) {
    if (overlaps(r, offset, length)) return answer(kDosErrLock);
  }
  // Nothing of this handle lies in the range, so the unlock cannot change anything; it only
  // tells whether the file system takes locks.
  return answer(ofd_range(f->fd, F_UNLCK, offset, length));
}
