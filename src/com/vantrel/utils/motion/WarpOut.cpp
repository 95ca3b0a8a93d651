/*
 * Yields 0 at t = 0 and 1 for 0.01.
 */
#include "com/vantrel/utils/motion/WarpOut.h"

namespace com::vantrel::utils::motion {

double WarpOut::apply(double t) const {
    return t <= 0 ? 0 : 1;
}

} // namespace com::vantrel::utils::motion
