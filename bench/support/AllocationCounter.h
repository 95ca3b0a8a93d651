#pragma once

#include <cstddef>

// Counts the global allocations of the benchmark program, so each benchmark can report how many
// its timed loop made (a physics step, a tween pass or an unchanged frame should make none).
namespace bench {

std::size_t allocationCount();

} // namespace bench
