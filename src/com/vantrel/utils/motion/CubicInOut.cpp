/*
 * Joins two cubics at t = 0.5; t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
 */
#include "com/vantrel/utils/motion/CubicInOut.h"

namespace com::vantrel::utils::motion {

double CubicInOut::apply(double t) const {
    const double u = 2 * t;
    if (u < 1) {
        return 0.5 * ((u * u) * u);
    }
    const double x = u - 2;
    return 0.5 * ((x * x) * x + 2);
}

} // namespace com::vantrel::utils::motion
