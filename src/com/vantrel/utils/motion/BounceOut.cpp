/*
 * Passes t unchanged to the shared bounce that BounceIn and BounceOutIn also build on.
 */
#include "com/vantrel/utils/motion/BounceOut.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

namespace com::vantrel::utils::motion {

double BounceOut::apply(double t) const {
    return detail::bounce(t);
}

} // namespace com::vantrel::utils::motion
