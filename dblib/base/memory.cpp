// dblib/base/memory.cpp: allocation that stops the program instead of failing, and the fatal stop.
// Invariants:
//   1. lib_alloc() and lib_realloc() never return null: exhausted memory or a request for 0 bytes
//      ends the program through lib_fatal().
//   2. lib_alloc() sets lib_status to 0; lib_realloc() leaves it alone.
//   3. lib_fatal() writes its message to standard output without a line end, then
//      "  system error: <text of the last system error>" and a line end to standard error, and
//      ends the program with exit code 1.
#include "dblib/base/memory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dblib/base/status.h"

namespace dblib {

void lib_fatal(const char* message) {
  int saved_errno = errno;  // the standard streams may change errno while writing
  std::fputs(message != nullptr ? message : "", stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "  system error: %s\n", std::strerror(saved_errno));
  std::fflush(stderr);
  std::exit(1);
}

void* lib_alloc(size_t size) {
  set_status(kStatusOk);
  if (size == 0) lib_fatal("tried to allocate a block of size 0");
  void* block = std::malloc(size);
  if (block == nullptr) lib_fatal("out of memory");
  return block;
}

void* lib_realloc(void* block, size_t size) {
  // A zero size would free the block (or not) depending on the C library; treat it as the
  // request for 0 bytes that it is.
  if (size == 0) lib_fatal("tried to allocate a block of size 0");
  void* moved = std::realloc(block, size);
  if (moved == nullptr) lib_fatal("out of memory");
  return moved;
}

void lib_free(void* block) {
  if (block == nullptr) lib_fatal("tried to free null pointer");
  std::free(block);
}

}  // namespace dblib

using namespace dblib;

void Vqfree(void* block) {
  if (refuse_before_start()) return;
  lib_free(block);
}
