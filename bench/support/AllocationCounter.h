#pragma once

#include <cstddef>

// Counts the global allocations of the benchmark program, so each benchmark can report how many
// its timed loop made (a physics step, a tween pass or an unchanged frame should make none).
namespace bench {

std::size_t allocationCount();

// With BENCH_ALLOCATION_STACKS set in the environment: from `on` until off, every allocation's call stack
// is counted, and turning it off prints the stacks to stderr, most frequent first, under `name`. The frames
// are printed as module(+offset): `addr2line -f -C -i -e <program> <offset>` names them.
void traceAllocations(bool on, const char* name = nullptr);

} // namespace bench
