// tests/base/memory_test.cpp: the fatal stops of the allocation calls and of lib_fatal().
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dblib/base/frame.h"

using namespace dblib;

// Under the address sanitizer a huge request must fail as it does in the C library, so that the
// out-of-memory stop can be reached; blocks still held at a fatal stop are not leaks.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:detect_leaks=0";
}

namespace {

constexpr size_t kHugeSize = static_cast<size_t>(-1) / 2;

// The message goes to standard output, without a line end, before the standard error line.
TEST(FatalStopsDeathTest, MessageThenSystemErrorLineThenExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case { void (*stop)(); const char* message; };
  const Case kCases[] = {
      {[] { lib_fatal("lost drive"); }, "lost drive"},
      {[] { lib_alloc(0); }, "tried to allocate a block of size 0"},
      {[] { lib_realloc(lib_alloc(4), 0); }, "tried to allocate a block of size 0"},
      {[] { Vqstart(); Vqfree(nullptr); }, "tried to free null pointer"},
      {[] { lib_alloc(kHugeSize); }, "out of memory"},
      {[] { lib_realloc(lib_alloc(4), kHugeSize); }, "out of memory"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    // Standard output is sent to standard error in the child, so the death test's pattern can
    // check both the message (no line end after it) and the system error line in one text.
    EXPECT_EXIT(
        {
          std::fflush(stdout);
          dup2(2, 1);
          c.stop();
        },
        testing::ExitedWithCode(1),
        std::string("(^|\n)") + c.message + "  system error: [^\n]*\n$");
  }
}

TEST(Allocation, BlocksAreUsableAndKeepTheirContentsWhenResized) {
  Vqstart();
  char* block = static_cast<char*>(lib_alloc(4));
  std::memcpy(block, "abc", 4);
  block = static_cast<char*>(lib_realloc(block, 4096));
  EXPECT_STREQ(block, "abc");
  Vqfree(block);
}

}  // namespace
