/*
 * Switches at t = 0.5, which itself already yields 1.
 */
#include "com/vantrel/utils/motion/WarpInOut.h"

namespace com::vantrel::utils::motion {

double WarpInOut::apply(double t) const {
    return t < 0.5 ? 0 : 1;
}

} // namespace com::vantrel::utils::motion
