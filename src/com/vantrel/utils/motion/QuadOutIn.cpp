/*
 * Brakes to 0.5 at the middle and accelerates away from it.
 */
#include "com/vantrel/utils/motion/QuadOutIn.h"

namespace com::vantrel::utils::motion {

double QuadOutIn::apply(double t) const {
    if (t < 0.5) {
        const double u = 2 * t;
        return -0.5 * u * (u - 2);
    }
    // w is the second half's own time from 0 to 1; t = 0.75 gives w = 0.5 and the result 0.625.
    const double w = 2 * t - 1;
    return 0.5 * (w * w) + 0.5;
}

} // namespace com::vantrel::utils::motion
