/*
 * Multiplies time by itself, so halfway through the progress is only 0.25.
 */
#include "com/vantrel/utils/motion/QuadIn.h"

namespace com::vantrel::utils::motion {

double QuadIn::apply(double t) const {
    return t * t;
}

} // namespace com::vantrel::utils::motion
