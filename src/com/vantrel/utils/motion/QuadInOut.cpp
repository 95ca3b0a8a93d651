/*
 * Speeds up along one parabola and slows down along its mirror image.
 */
#include "com/vantrel/utils/motion/QuadInOut.h"

namespace com::vantrel::utils::motion {

double QuadInOut::apply(double t) const {
    if (t < 0.5) {
        return 2 * t * t;
    }
    // At t = 0.75, x is -0.25 and the result 0.875.
    const double x = t - 1;
    return 1 - 2 * (x * x);
}

} // namespace com::vantrel::utils::motion
