// platform/share_modes.cpp: DOS sharing modes, emulated with open-file-description locks.
// Every open holds shared locks on reserved bytes far beyond any data (from 2^62 on, while the
// database's own lock bytes lie below 2^32), one byte per fact about it:
//   base + 0  it reads           base + 2  it denies read to others
//   base + 1  it writes          base + 3  it denies write to others
// A new open is refused (32) when it wants to read and someone denies read, wants to write and
// someone denies write, denies read while someone reads, or denies write while someone writes.
// That is the DOS sharing rule for the modes deny all, deny write, deny read and deny none.
// A new open first takes its own bytes and only then looks at the others' (F_OFD_GETLK), and
// withdraws on a conflict. Of two incompatible opens that race, the later one to take its bytes
// always sees the earlier, so both can never pass; both may fail, so a refused open withdraws,
// waits a few milliseconds and looks once more before it answers 32.
// Because the locks belong to the open file description, two opens in one process are checked
// against each other just as opens of different processes are, and a claim ends when the last
// descriptor of that open is closed. Claims are shared locks, so they need a descriptor that can
// read; the handle layer opens one whenever the host permits.
// On a file system without these locks (the lock call answers EINVAL or ENOLCK) sharing is not
// enforced, as on DOS without file sharing loaded.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/plat_internal.h"
#include "platform/platform.h"

namespace {

constexpr off_t kShareBase = off_t(1) << 62;
constexpr off_t kByteReads = 0;
constexpr off_t kByteWrites = 1;
constexpr off_t kByteDeniesRead = 2;
constexpr off_t kByteDeniesWrite = 3;
constexpr int kRetries = 2;

int ofd(int fd, int cmd, short type, off_t byte) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = kShareBase + byte;
  fl.l_len = 1;
  ++plat_calls.locks;
  return fcntl(fd, cmd, &fl);
}

// True when an open file description other than fd's holds a lock on the byte.
bool held_by_others(int fd, off_t byte) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kShareBase + byte;
  fl.l_len = 1;
  ++plat_calls.locks;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

void withdraw(int fd) {
  struct flock fl = {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kShareBase;
  fl.l_len = 4;
  ++plat_calls.locks;
  fcntl(fd, F_OFD_SETLK, &fl);
}

// EBADF: a descriptor that cannot read (a write-only open of a file this user may not read)
// cannot hold a shared lock, so that open goes without a claim.
bool unsupported(int err) {
  return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP || err == EBADF;
}

}  // namespace

bool plat_decode_open_code(int code, PlatOpenCode* out) {
  if (code < 0 || code > 0xFF) return false;
  int access = code & 0x0F;
  out->read = access != 1;
  out->write = access == 1 || access == 2;
  switch ((code >> 4) & 0x07) {
    case 0:  // compatibility mode: treated as deny all
    case 1:
      out->deny_read = out->deny_write = true;
      return true;
    case 2:
      out->deny_read = false;
      out->deny_write = true;
      return true;
    case 3:
      out->deny_read = true;
      out->deny_write = false;
      return true;
    case 4:
      out->deny_read = out->deny_write = false;
      return true;
    default:
      return false;
  }
}

int plat_claim_sharing(int fd, const PlatOpenCode& mode) {
  const bool facts[4] = {mode.read, mode.write, mode.deny_read, mode.deny_write};
  for (int attempt = 0;; ++attempt) {
    for (off_t byte = 0; byte < 4; ++byte) {
      if (facts[byte] && ofd(fd, F_OFD_SETLK, F_RDLCK, byte) != 0) {
        int err = errno;
        withdraw(fd);
        if (unsupported(err)) return 0;
        // A shared lock is refused only by an exclusive one, which no open takes on these bytes.
        return plat_errno_is_net_gone(err) ? kDosErrNetGone : kDosErrSharing;
      }
    }
    bool conflict = (mode.read && held_by_others(fd, kByteDeniesRead)) ||
                    (mode.write && held_by_others(fd, kByteDeniesWrite)) ||
                    (mode.deny_read && held_by_others(fd, kByteReads)) ||
                    (mode.deny_write && held_by_others(fd, kByteWrites));
    if (!conflict) return 0;
    withdraw(fd);
    if (attempt >= kRetries) return kDosErrSharing;
    usleep(static_cast<useconds_t>(1000 + (getpid() % 7) * 500 + attempt * 1000));
  }
}

bool plat_file_in_use(int fd) {
  for (off_t byte = 0; byte < 4; ++byte) {
    if (held_by_others(fd, byte)) return true;
  }
  return false;
}
