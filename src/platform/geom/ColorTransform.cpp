/*
 * Transforms a packed pixel by splitting it into four channels, scaling and shifting each alone,
 * and packing them again.
 */
#include "platform/geom/ColorTransform.h"

#include <cmath>

namespace platform::geom {

namespace {

// Value 255 with multiplier 0.5 and offset 0 gives 127.5, which rounds up to 128.
std::uint32_t channel(std::uint32_t value, double multiplier, double offset) {
    const double v = std::floor(static_cast<double>(value) * multiplier + offset + 0.5);
    // NaN fails this comparison too and becomes 0.
    if (!(v > 0)) {
        return 0;
    }
    return v >= 255 ? 255u : static_cast<std::uint32_t>(v);
}

} // namespace

std::uint32_t ColorTransform::transformPixel(std::uint32_t argb) const {
    const std::uint32_t alpha = channel(argb >> 24, alphaMultiplier, alphaOffset);
    const std::uint32_t red = channel((argb >> 16) & 0xFF, redMultiplier, redOffset);
    const std::uint32_t green = channel((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
    const std::uint32_t blue = channel(argb & 0xFF, blueMultiplier, blueOffset);
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// Compares exactly: a multiplier of 0.999999 is not the identity, though it changes no pixel.
bool ColorTransform::isIdentity() const {
    return *this == ColorTransform{};
}

} // namespace platform::geom
