// dblib/base/status.h: the library's one status word and the message of each code.
// Every operation that can fail leaves a code in lib_status (the codes are named in
// dblib/dblib.h); Vqstatus() hands it to the program together with the code's message.
// Invariants:
//   1. Every message of the status table is exactly 50 characters; -1 gives "End of data".
//   2. 0 and codes that are not in the table have no message.
#ifndef VESPRA_DBLIB_BASE_STATUS_H
#define VESPRA_DBLIB_BASE_STATUS_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

extern int16_t lib_status;
inline void set_status(int16_t code) { lib_status = code; }

// Set by the first Vqstart(); the public calls refuse to work before it.
extern bool lib_started;
// True (with status 2) when Vqstart() has not been called: the public call then does nothing.
inline bool refuse_before_start() {
  if (lib_started) return false;
  set_status(kStatusNotStarted);
  return true;
}

// The message of a status code: null for 0 and for codes not in the table; "End of data"
// (11 characters) for -1; otherwise the 50-character, blank-padded message.
const char* status_message(int16_t code);
// The same message without its padding: null for 0 and unknown codes, "End of data" for -1.
const char* status_text(int16_t code);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_STATUS_H
