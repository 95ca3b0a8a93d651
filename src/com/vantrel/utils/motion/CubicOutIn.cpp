/*
 * Centres one cube on t = 0.5; t = 0.25 gives 0.4375.
 */
#include "com/vantrel/utils/motion/CubicOutIn.h"

namespace com::vantrel::utils::motion {

double CubicOutIn::apply(double t) const {
    const double w = 2 * t - 1;
    return 0.5 * ((w * w) * w + 1);
}

} // namespace com::vantrel::utils::motion
