/*
 * Accelerates to 0.5 and decelerates to 1 on mirrored fourth-power halves.
 */
#include "com/vantrel/utils/motion/QuartInOut.h"

namespace com::vantrel::utils::motion {

double QuartInOut::apply(double t) const {
    const double u = 2 * t;
    if (u < 1) {
        return 0.5 * ((u * u) * (u * u));
    }
    // x runs from -1 to 0; t = 0.75 gives -0.5 and the result 0.96875.
    const double x = u - 2;
    return -0.5 * ((x * x) * (x * x) - 2);
}

} // namespace com::vantrel::utils::motion
