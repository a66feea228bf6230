// common/file_errors.cpp: the words for the DOS error numbers of the platform's file calls.
#include "common/file_errors.h"

#include "platform/platform.h"

const char* file_error_reason(int dos_error) {
  switch (dos_error) {
    case kDosErrInvalidFunction: return "not supported by this file system";
    case kDosErrFileNotFound:
    case kDosErrPathNotFound: return "No such file or directory";
    case kDosErrTooManyOpen: return "Too many open files";
    case kDosErrAccessDenied: return "Permission denied";
    case kDosErrInvalidHandle: return "the file is not open";
    case kDosErrInvalidAccess: return "invalid access mode";
    case kDosErrNoMoreFiles: return "no more files";
    case kDosErrWriteFault: return "write error (the disk may be full)";
    case kDosErrReadFault: return "read error";
    case kDosErrSharing: return "the file is in use by another program";
    case kDosErrLock: return "a part of the file is locked by another program";
    case kDosErrSharingBuffer: return "out of lock resources";
    case kDosErrNetGone: return "the network drive holding the file is gone";
    case kDosErrInvalidParameter: return "invalid name or argument";
    default: return "input/output error";
  }
}

std::string last_file_error_reason() {
  const char* host = plat_last_error_text();
  return host[0] != '\0' ? host : file_error_reason(plat_last_error());
}

std::string file_failure(const char* verb, const std::string& name) {
  return std::string("cannot ") + verb + " " + name + ": " + last_file_error_reason();
}

std::string file_failure(const char* verb, const std::string& name, int dos_error) {
  return std::string("cannot ") + verb + " " + name + ": " + file_error_reason(dos_error);
}
