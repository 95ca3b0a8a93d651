/*
 * Measures the drop from the top of a unit circle: t = 0.6 gives 1 - 0.8 = 0.2.
 */
#include "com/vantrel/utils/motion/CircIn.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double CircIn::apply(double t) const {
    if (t < -1 || t > 1) {
        return 0;
    }
    return 1 - std::sqrt(1 - t * t);
}

} // namespace com::vantrel::utils::motion
