/*
 * Expands to 2t - t^2, which gives 0.75 at t = 0.5.
 */
#include "com/vantrel/utils/motion/QuadOut.h"

namespace com::vantrel::utils::motion {

double QuadOut::apply(double t) const {
    return -t * (t - 2);
}

} // namespace com::vantrel::utils::motion
