#pragma once

// Internal to com/vantrel/utils: the number-to-integer conversion of the helpers.

#include <cmath>
#include <limits>

namespace com::vantrel::utils::detail {

// Truncates toward zero into a 32-bit integer. NaN gives 0 and values beyond the range give its ends,
// where a plain conversion would be undefined.
inline int truncToInt(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= 2147483647.0) {
        return std::numeric_limits<int>::max();
    }
    if (x <= -2147483648.0) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(x);
}

// Nearest integer with halves away from zero, as the helpers round.
inline int roundHalfAway(double x) {
    if (x > 0) {
        return truncToInt(x + 0.5);
    }
    if (x < 0) {
        return truncToInt(x - 0.5);
    }
    return 0;
}

} // namespace com::vantrel::utils::detail
