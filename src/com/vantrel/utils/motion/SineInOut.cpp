/*
 * Turns half a cosine turn, which falls from 1 to -1, into a rise from 0 to 1.
 */
#include "com/vantrel/utils/motion/SineInOut.h"

#include "com/vantrel/utils/motion/EasingConstants.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double SineInOut::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    // The end is exact whatever the rounding of PI does to the cosine.
    if (t == 1) {
        return 1;
    }
    return -0.5 * (std::cos(EasingConstants::PI * t) - 1);
}

} // namespace com::vantrel::utils::motion
