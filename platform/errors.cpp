// platform/errors.cpp: the last DOS error and the translation of host errors into DOS numbers.
// Every failing call of the layer leaves exactly one DOS number here; a successful call leaves
// the previous number alone, as DOS does.
#include <cerrno>

#include "platform/plat_internal.h"
#include "platform/platform.h"

namespace {
int g_last_error = 0;
}

int plat_fail(int dos_error) {
  g_last_error = dos_error;
  return -1;
}

int plat_last_error() { return g_last_error; }

int plat_dos_version() { return 330; }

bool plat_errno_is_net_gone(int err) {
  switch (err) {
    case EIO:
    case ESTALE:
    case ENOLINK:
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ETIMEDOUT:
    case EREMOTEIO:
      return true;
    default:
      return false;
  }
}

int plat_dos_error_from_errno(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return kDosErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST:
      return kDosErrAccessDenied;
    case EBADF:
      return kDosErrInvalidHandle;
    case EMFILE:
    case ENFILE:
      return kDosErrTooManyOpen;
    case EINVAL:
      return kDosErrInvalidParameter;
    default:
      return fallback;
  }
}
