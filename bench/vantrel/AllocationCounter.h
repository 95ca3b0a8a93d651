#pragma once

#include <cstddef>

// Counts the global allocations of the benchmark program, so each benchmark can report how many
// its timed loop made (the tween pass should make none).
namespace bench {

std::size_t allocationCount();

} // namespace bench
