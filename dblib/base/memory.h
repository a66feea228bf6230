// dblib/base/memory.h: allocation that stops the program instead of failing, and the fatal stop.
// Invariants:
//   1. lib_alloc() never returns null and sets lib_status to 0; lib_realloc() never returns null
//      and leaves lib_status alone.
//   2. lib_fatal() never returns: it ends the program with exit code 1.
#ifndef VESPRA_DBLIB_BASE_MEMORY_H
#define VESPRA_DBLIB_BASE_MEMORY_H

#include <cstddef>

namespace dblib {

void* lib_alloc(size_t size);
void* lib_realloc(void* block, size_t size);
// Frees a block of lib_alloc() or lib_realloc(); a null block stops the program.
void lib_free(void* block);
[[noreturn]] void lib_fatal(const char* message);

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_MEMORY_H
