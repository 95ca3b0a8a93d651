/*
 * Joins two quarter circles at t = 0.5; the range check keeps the argument of both roots from
 * going below 0.
 */
#include "com/vantrel/utils/motion/CircInOut.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double CircInOut::apply(double t) const {
    if (t < -0.5 || t > 1.5) {
        return 0.5;
    }
    const double u = 2 * t;
    if (u < 1) {
        return -0.5 * (std::sqrt(1 - u * u) - 1);
    }
    const double x = u - 2;
    return 0.5 * (std::sqrt(1 - x * x) + 1);
}

} // namespace com::vantrel::utils::motion
