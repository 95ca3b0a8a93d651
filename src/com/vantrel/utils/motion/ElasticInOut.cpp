/*
 * Joins a growing and a decaying oscillation at the middle, each scaled to half height.
 */
#include "com/vantrel/utils/motion/ElasticInOut.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double ElasticInOut::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    if (t == 1) {
        return 1;
    }
    // w runs from -1 to 1 and is 0 at the middle; t = 0.25 gives -0.5.
    const double w = 2 * t - 1;
    if (2 * t < 1) {
        return -0.5 * detail::expo(w) * std::sin(detail::elasticPhase(w));
    }
    return 0.5 * detail::expo(-w) * std::sin(detail::elasticPhase(w)) + 1;
}

} // namespace com::vantrel::utils::motion
