#pragma once

#include <cstddef>
#include <cstdint>

namespace jomfuzz {

// Reads the bytes as a data file every way the reader can (strings at once and on first use, stored type
// information), then dumps it and calls every getter of every record view over it. The reader's own
// refusals are expected; any other error, crash or sanitizer report is a fault.
// The budget bounds the steps of each walk over the views.
void readEverything(const std::uint8_t* data, std::size_t size, long long budget = 200000);

// The game's own path only: one read as the engine does it and one walk from the root, many times faster.
void readAndWalk(const std::uint8_t* data, std::size_t size, long long budget = 200000);

} // namespace jomfuzz
