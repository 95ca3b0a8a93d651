/*
 * Shares one root between the halves: 0.5 * c rises to 0.5 at the middle, and 1 - 0.5 * c carries
 * on from there.
 */
#include "com/vantrel/utils/motion/CircOutIn.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double CircOutIn::apply(double t) const {
    if (t < 0) {
        return 0;
    }
    if (t > 1) {
        return 1;
    }
    const double w = 2 * t - 1;
    const double c = std::sqrt(1 - w * w);
    if (t < 0.5) {
        return 0.5 * c;
    }
    return 1 - 0.5 * c;
}

} // namespace com::vantrel::utils::motion
