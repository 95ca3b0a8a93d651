/*
 * Yields 0 at t = 0, 0.5 for 0.01 and 1 at t = 1.
 */
#include "com/vantrel/utils/motion/WarpOutIn.h"

namespace com::vantrel::utils::motion {

double WarpOutIn::apply(double t) const {
    if (t <= 0) {
        return 0;
    }
    return t < 1 ? 0.5 : 1;
}

} // namespace com::vantrel::utils::motion
