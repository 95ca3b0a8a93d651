/*
 * Halves the remaining gap to 1 with every tenth of the run.
 */
#include "com/vantrel/utils/motion/ExpoOut.h"

#include "com/vantrel/utils/motion/detail/EasingMath.h"

namespace com::vantrel::utils::motion {

double ExpoOut::apply(double t) const {
    // The formula would stop 2^-10 short of the end.
    if (t == 1) {
        return 1;
    }
    return 1 - detail::expo(-t);
}

} // namespace com::vantrel::utils::motion
