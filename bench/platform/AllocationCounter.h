#pragma once

#include <cstddef>

namespace bench {

// Heap allocations made through operator new since the program started.
std::size_t allocationCount();

} // namespace bench
