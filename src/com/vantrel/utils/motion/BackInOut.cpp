/*
 * Joins two cubic halves at t = 0.5, where u = 1 gives 0.5 by either formula, and returns the
 * exact end values early.
 */
#include "com/vantrel/utils/motion/BackInOut.h"

#include "com/vantrel/utils/motion/EasingConstants.h"

namespace com::vantrel::utils::motion {

double BackInOut::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    if (t == 1) {
        return 1;
    }
    constexpr double r = 1.525 * EasingConstants::overshoot;
    const double u = 2 * t;
    if (u < 1) {
        return 0.5 * (u * u) * ((r + 1) * u - r);
    }
    const double x = u - 2;
    return 0.5 * ((x * x) * ((r + 1) * x + r) + 2);
}

} // namespace com::vantrel::utils::motion
