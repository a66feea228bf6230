// platform/call_counts.cpp: the counts of host file calls (see call_counts.h).
#include "platform/call_counts.h"

#include "platform/plat_internal.h"

PlatCallCounts plat_calls = {};

const PlatCallCounts& plat_call_counts() { return plat_calls; }

uint64_t plat_call_total(const PlatCallCounts& counts) {
  return counts.opens + counts.closes + counts.reads + counts.writes + counts.seeks +
         counts.stats + counts.locks;
}

void plat_reset_call_counts() { plat_calls = PlatCallCounts{}; }
