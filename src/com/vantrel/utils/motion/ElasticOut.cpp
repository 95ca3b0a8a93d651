/*
 * Adds an oscillation that decays as 2^(-10t) to the target value 1.
 */
#include "com/vantrel/utils/motion/ElasticOut.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double ElasticOut::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    // A ripple of up to 2^-10 is left here, so the formula alone could miss 1.
    if (t == 1) {
        return 1;
    }
    return detail::expo(-t) * std::sin(detail::elasticPhase(t)) + 1;
}

} // namespace com::vantrel::utils::motion
