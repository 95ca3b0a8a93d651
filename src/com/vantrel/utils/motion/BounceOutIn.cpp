/*
 * Plays the shared bounce at half height up to t = 0.5, then its reflection, halved and raised by
 * 0.5.
 */
#include "com/vantrel/utils/motion/BounceOutIn.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

namespace com::vantrel::utils::motion {

double BounceOutIn::apply(double t) const {
    if (t < 0.5) {
        return 0.5 * detail::bounce(2 * t);
    }
    return 0.5 * (1 - detail::bounce(1 - (2 * t - 1))) + 0.5;
}

} // namespace com::vantrel::utils::motion
