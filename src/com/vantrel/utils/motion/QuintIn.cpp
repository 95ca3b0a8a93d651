/*
 * Multiplies five factors of time, so halfway through the progress is 0.03125.
 */
#include "com/vantrel/utils/motion/QuintIn.h"

namespace com::vantrel::utils::motion {

double QuintIn::apply(double t) const {
    return t * (t * t) * (t * t);
}

} // namespace com::vantrel::utils::motion
