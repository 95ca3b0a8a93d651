#pragma once

#include <cstdint>

namespace platform::geom {

// Per-channel multipliers and offsets on straight colour: c' = clamp(round(c·m + o)) to 0..255.
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    // In 0..255 units.
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    // A straight 0xAARRGGBB pixel, transformed.
    std::uint32_t transformPixel(std::uint32_t argb) const;
    bool isIdentity() const;

    bool operator==(const ColorTransform&) const = default;
};

} // namespace platform::geom
