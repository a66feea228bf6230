// platform/call_counts.h: how many host file calls the platform layer has made.
// Every call of the operating system that the file, status, lock and sharing routines make is
// counted here as it is made, by kind. The counts cost one addition per host call and are read by
// nobody in the tool set; the benchmarks read them to tell how many system calls an operation
// takes.
// Guarantees:
//   1. A count only grows, except through plat_reset_call_counts().
//   2. A seek that the platform can keep to itself (the position of a regular file, used by the
//      next positioned read or write) makes no host call and is not counted as one.
#ifndef VESPRA_PLATFORM_CALL_COUNTS_H
#define VESPRA_PLATFORM_CALL_COUNTS_H

#include <cstdint>

struct PlatCallCounts {
  uint64_t opens;          // open() of a file, by plat_open() and plat_create()
  uint64_t closes;         // close()
  uint64_t reads;          // read() and pread()
  uint64_t writes;         // write() and pwrite()
  uint64_t seeks;          // lseek()
  uint64_t stats;          // stat(), lstat() and fstat()
  uint64_t locks;          // byte-range lock and unlock requests
  uint64_t bytes_read;     // bytes the reads returned
  uint64_t bytes_written;  // bytes the writes took
};

// The counts since the program started or since the last reset.
const PlatCallCounts& plat_call_counts();
// The host calls counted in counts, of every kind.
uint64_t plat_call_total(const PlatCallCounts& counts);
// Sets every count to 0.
void plat_reset_call_counts();

#endif  // VESPRA_PLATFORM_CALL_COUNTS_H
