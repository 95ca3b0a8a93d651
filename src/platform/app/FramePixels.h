#pragma once

#include <cstdint>
#include <vector>

namespace platform::app {

// A read-back frame: straight 0xAARRGGBB pixels, rows from the top.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

} // namespace platform::app
