/*
 * Follows a sine up to 0.5 and a cosine from there, so motion slows to a stop at the middle.
 */
#include "com/vantrel/utils/motion/SineOutIn.h"

#include "com/vantrel/utils/motion/EasingConstants.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double SineOutIn::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    if (t == 1) {
        return 1;
    }
    if (t < 0.5) {
        return 0.5 * std::sin((2 * t) * EasingConstants::PI_H);
    }
    // At t = 0.5 the cosine is 1, so this half starts at the 0.5 that the sine approaches.
    return 1 - 0.5 * std::cos((2 * t - 1) * EasingConstants::PI_H);
}

} // namespace com::vantrel::utils::motion
