/*
 * Swings with an amplitude that grows as 2^(10(t - 1)), so the oscillation is widest near the end.
 */
#include "com/vantrel/utils/motion/ElasticIn.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double ElasticIn::apply(double t) const {
    // Both ends are returned exactly; at t = 0 the envelope is still 2^-10, not zero.
    if (t == 0) {
        return 0;
    }
    if (t == 1) {
        return 1;
    }
    const double x = t - 1;
    return -detail::expo(x) * std::sin(detail::elasticPhase(x));
}

} // namespace com::vantrel::utils::motion
