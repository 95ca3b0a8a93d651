/*
 * Bends both ways from a flat middle at 0.5.
 */
#include "com/vantrel/utils/motion/QuartOutIn.h"

namespace com::vantrel::utils::motion {

double QuartOutIn::apply(double t) const {
    const double w = 2 * t - 1;
    // An even power drops the sign of w, so one half has to subtract it and the other add it.
    const double w4 = (w * w) * (w * w);
    if (t < 0.5) {
        return 0.5 - 0.5 * w4;
    }
    return 0.5 + 0.5 * w4;
}

} // namespace com::vantrel::utils::motion
