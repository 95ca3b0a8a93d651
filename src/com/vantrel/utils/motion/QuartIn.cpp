/*
 * Squares the square of time, so the halfway progress is 0.0625.
 */
#include "com/vantrel/utils/motion/QuartIn.h"

namespace com::vantrel::utils::motion {

double QuartIn::apply(double t) const {
    return (t * t) * (t * t);
}

} // namespace com::vantrel::utils::motion
