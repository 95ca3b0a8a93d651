/*
 * Reflects the shared bounce in both time and value, so t = 0 reads its end.
 */
#include "com/vantrel/utils/motion/BounceIn.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

namespace com::vantrel::utils::motion {

double BounceIn::apply(double t) const {
    return 1 - detail::bounce(1 - t);
}

} // namespace com::vantrel::utils::motion
