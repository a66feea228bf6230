// common/file_errors.h: why a file could not be made, written or replaced, in a person's words.
// The platform layer answers a failed file call with a DOS error number (platform/platform.h)
// and, where the system gave one, the system's own words for it (plat_last_error_text()); a
// message to a person names the file as that person named it and the reason in words ("cannot
// create nodir/SHOP1.vqf: No such file or directory", "...: No space left on device"), never the
// number. The system's words are used where there are some, as they are finer than the DOS
// numbers (a full disk and a file system mounted read-only are both DOS's write fault).
// Guarantees:
//   1. Every DOS error number has a text (numbers outside the table read "input/output error"),
//      and no text holds a number.
#ifndef VESPRA_COMMON_FILE_ERRORS_H
#define VESPRA_COMMON_FILE_ERRORS_H

#include <string>

// The reason a DOS error number stands for: "No such file or directory", "Permission denied", ...
const char* file_error_reason(int dos_error);

// The reason of the platform's last failure: the system's words, or those of its DOS number.
std::string last_file_error_reason();
// "cannot VERB NAME: REASON", for the platform's last failure.
std::string file_failure(const char* verb, const std::string& name);
// The same for a given DOS error number.
std::string file_failure(const char* verb, const std::string& name, int dos_error);

#endif  // VESPRA_COMMON_FILE_ERRORS_H
