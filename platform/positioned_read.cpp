// platform/positioned_read.cpp: reading a file at a given offset without moving its position.
// One system call a piece instead of a seek and a read, for callers that address every read
// themselves (the kind-1 row window). Guarantees: the handle's current offset is left where it
// was; a short count comes only from the end of the file; errors are those of plat_read().
#include <unistd.h>

#include <cerrno>

#include "platform/plat_internal.h"
#include "platform/platform.h"

int32_t plat_read_at(int handle, int64_t offset, void* buf, int32_t count) {
  PlatOpenFile* f = plat_handle_entry(handle);
  if (f == nullptr) return -1;
  if (offset < 0 || count < 0 || (buf == nullptr && count > 0))
    return plat_fail(kDosErrInvalidParameter);
  if (!f->can_read) return plat_fail(kDosErrAccessDenied);
  int32_t done = 0;
  while (done < count) {
    ssize_t n = pread(f->fd, static_cast<char*>(buf) + done, static_cast<size_t>(count - done),
                      static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      return plat_fail(err == EBADF ? kDosErrAccessDenied
                                    : plat_dos_error_from_errno(err, kDosErrReadFault));
    }
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}
