/*
 * Settles around 0.5 in the first half, then swings away from it with growing force until the end.
 */
#include "com/vantrel/utils/motion/ElasticOutIn.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double ElasticOutIn::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    if (t < 0.5) {
        const double u = 2 * t;
        return 0.5 * detail::expo(-u) * std::sin(detail::elasticPhase(u)) + 0.5;
    }
    // The midpoint needs its own case, because either formula may still carry a ripple of up to
    // 0.5 * 2^-10 there.
    if (t == 0.5) {
        return 0.5;
    }
    if (t == 1) {
        return 1;
    }
    const double x = 2 * t - 2;
    return -0.5 * detail::expo(x) * std::sin(detail::elasticPhase(x)) + 0.5;
}

} // namespace com::vantrel::utils::motion
