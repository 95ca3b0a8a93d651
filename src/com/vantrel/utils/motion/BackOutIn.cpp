/*
 * Runs w from -1 to 1 across two cubics that meet at t = 0.5, where w = 0 leaves exactly 0.5 in
 * both.
 */
#include "com/vantrel/utils/motion/BackOutIn.h"

#include "com/vantrel/utils/motion/EasingConstants.h"

namespace com::vantrel::utils::motion {

double BackOutIn::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    if (t == 1) {
        return 1;
    }
    constexpr double s = EasingConstants::overshoot;
    const double w = 2 * t - 1;
    if (t < 0.5) {
        return 0.5 * ((w * w) * ((s + 1) * w + s) + 1);
    }
    return 0.5 * (w * w) * ((s + 1) * w - s) + 0.5;
}

} // namespace com::vantrel::utils::motion
