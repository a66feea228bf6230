// platform/plat_internal.h: what the platform's own files share and nobody else sees.
// The handle table (one entry per open file, with its descriptor, its position and the byte
// ranges it has locked), the counts of host calls, the setter of the last DOS error and the translation of a host errno into a DOS error
// number. Only files of platform/ include this header.
#ifndef VESPRA_PLAT_INTERNAL_H
#define VESPRA_PLAT_INTERNAL_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/call_counts.h"

// The host calls made so far (call_counts.h); every host file call adds 1 to its kind.
extern PlatCallCounts plat_calls;

struct PlatLockRange {
  uint32_t offset;
  uint32_t length;
};

struct PlatOpenFile {
  int fd;                              // host descriptor; -1 for a free slot
  bool can_read, can_write;            // the access of the open code (the descriptor may allow more)
  bool positioned;                     // a regular file: reads and writes go to `position`
  int64_t position;                    // the handle's file position when positioned
  std::vector<PlatLockRange> locks;    // byte ranges this handle holds, in locking order
};

// What an open code asks for: its access and the access it denies to other opens.
struct PlatOpenCode {
  bool read, write;
  bool deny_read, deny_write;
};

// Decodes an open code (low nibble access, bits 4-6 sharing, bit 7 ignored). False for a sharing
// mode DOS does not know (error 12).
bool plat_decode_open_code(int code, PlatOpenCode* out);

// Records the sharing claim of a new open on fd, or refuses it when an existing open of the file
// (through any other open file description) is incompatible. Returns 0, 32 (sharing violation)
// or 55 (file system gone).
int plat_claim_sharing(int fd, const PlatOpenCode& mode);

// Whether any open file description other than fd's holds a sharing claim on the file.
bool plat_file_in_use(int fd);

// The entry of an open handle, or null (the last error is then 6).
PlatOpenFile* plat_handle_entry(int handle);

// Records a DOS error number for plat_last_error(). Returns -1 so that callers can write
// `return plat_fail(5);`.
int plat_fail(int dos_error);
// The same for a failure the host reported with errno err: the DOS number that err stands for
// (fallback when none is closer), and err's own text for plat_last_error_text().
int plat_fail_host(int err, int fallback);
// The same with the layer's own words for the failure ("is a symbolic link").
int plat_fail_text(int dos_error, const char* text);

// What a host errno means to a DOS program; fallback is the answer for errors without a
// closer DOS meaning.
int plat_dos_error_from_errno(int err, int fallback);

// True for the errors that say the file system holding a file went away (lost network share).
bool plat_errno_is_net_gone(int err);

// Reverse drive map: when host_dir lies under a mapped drive's directory, returns its DOS form
// ("C:\SUB\DIR") in *dos_form.
bool plat_dos_form_of(const std::string& host_dir, std::string* dos_form);

// The host directory that drive letter (A-Z, either case) stands for, or false when unmapped.
bool plat_drive_root(char letter, std::string* root);

struct PlatTime;
// Local time of a host time stamp (seconds and nanoseconds since the epoch).
void plat_local_time(int64_t seconds, long nanoseconds, PlatTime* out);

#endif  // VESPRA_PLAT_INTERNAL_H
