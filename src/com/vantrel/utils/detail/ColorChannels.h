#pragma once

// Internal to com/vantrel/utils: conversions between 8-bit colour channels and fractions 0..1.

#include "com/vantrel/utils/detail/Truncate.h"

#include <cstdint>

namespace com::vantrel::utils::detail {

// The double nearest to 1/255: 255 gives exactly 1, and every byte survives the round trip.
constexpr double inv255 = 0.00392156862745098;

inline double byteToUnit(int byte) {
    return byte * inv255;
}

// x * 255 to the nearest integer, halves away from zero; not limited to 0..255.
inline int unitToByte(double x) {
    return roundHalfAway(x * 255);
}

// As unitToByte, with values below 0 giving 0 and above 1 giving 255.
inline int unitToByteClamped(double x) {
    if (x < 0) {
        return 0;
    }
    if (x > 1) {
        return 255;
    }
    return unitToByte(x);
}

// A 32-bit colour pattern as the engine's signed integer.
constexpr int bits(std::uint32_t pattern) {
    return static_cast<int>(pattern);
}

} // namespace com::vantrel::utils::detail
