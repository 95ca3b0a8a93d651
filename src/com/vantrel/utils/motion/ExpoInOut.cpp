/*
 * Rises exponentially to 0.5, then closes the remaining gap at the mirrored rate.
 */
#include "com/vantrel/utils/motion/ExpoInOut.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

namespace com::vantrel::utils::motion {

double ExpoInOut::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    if (t == 1) {
        return 1;
    }
    // w is 0 at t = 0.5, where both formulas give 0.5, so the halves meet without a jump.
    const double w = 2 * t - 1;
    if (2 * t < 1) {
        return 0.5 * detail::expo(w);
    }
    return 0.5 * (2 - detail::expo(-w));
}

} // namespace com::vantrel::utils::motion
