// platform/errors.cpp: the last DOS error and the translation of host errors into DOS numbers.
// Every failing call of the layer leaves exactly one DOS number here, and with it the host's own
// words for a failure that the host reported (its errno text); a successful call leaves both
// alone, as DOS does with its number.
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/plat_internal.h"
#include "platform/platform.h"

namespace {
int g_last_error = 0;
std::string g_last_error_text;  // the host's words for the last failure; empty for the layer's own
}

int plat_fail(int dos_error) {
  g_last_error = dos_error;
  g_last_error_text.clear();
  return -1;
}

int plat_fail_host(int err, int fallback) {
  g_last_error = plat_dos_error_from_errno(err, fallback);
  g_last_error_text = err != 0 ? std::strerror(err) : "";
  return -1;
}

int plat_fail_text(int dos_error, const char* text) {
  g_last_error = dos_error;
  g_last_error_text = text;
  return -1;
}

int plat_last_error() { return g_last_error; }

const char* plat_last_error_text() { return g_last_error_text.c_str(); }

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
