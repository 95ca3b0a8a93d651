/*
 * Doubles progress with every tenth of the run, reaching 1 at the end.
 */
#include "com/vantrel/utils/motion/ExpoIn.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

namespace com::vantrel::utils::motion {

// The formula alone would start at 2^-10, about 0.001, hence the case for 0.
double ExpoIn::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    return detail::expo(t - 1);
}

} // namespace com::vantrel::utils::motion
