/*
 * Evaluates a cubic that dips below 0 first; the ends return early, so rounding cannot move them
 * off 0 and 1.
 */
#include "com/vantrel/utils/motion/BackIn.h"

#include "com/vantrel/utils/motion/EasingConstants.h"

namespace com::vantrel::utils::motion {

double BackIn::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    if (t == 1) {
        return 1;
    }
    constexpr double s = EasingConstants::overshoot;
    return (t * t) * ((s + 1) * t - s);
}

} // namespace com::vantrel::utils::motion
