/*
 * Traces a quarter circle through (2 - t) * t: t = 0.4 gives sqrt(0.64) = 0.8.
 */
#include "com/vantrel/utils/motion/CircOut.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double CircOut::apply(double t) const {
    if (t < 0 || t > 2) {
        return 0;
    }
    return std::sqrt((2 - t) * t);
}

} // namespace com::vantrel::utils::motion
