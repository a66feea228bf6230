// common/file_errors.h: why a file could not be made, written or replaced, in a person's words.
// The platform layer answers a failed file call with a DOS error number (platform/platform.h);
// a message to a person names the file as that person named it and the reason in words
// ("cannot create nodir/SHOP1.vqf: No such file or directory"), never the number.
// Guarantees:
//   1. Every DOS error number has a text (numbers outside the table read "input/output error"),
//      and no text holds a number.
#ifndef VESPRA_COMMON_FILE_ERRORS_H
#define VESPRA_COMMON_FILE_ERRORS_H

#include <string>

// The reason a DOS error number stands for: "No such file or directory", "Permission denied", ...
const char* file_error_reason(int dos_error);

// "cannot VERB NAME: REASON", for the platform's last error.
std::string file_failure(const char* verb, const std::string& name);
// The same for a given DOS error number.
std::string file_failure(const char* verb, const std::string& name, int dos_error);

#endif  // VESPRA_COMMON_FILE_ERRORS_H
