/*
 * Adds 1 to an odd power of t - 1, which is negative before the end, so progress rises to 1 from
 * below.
 */
#include "com/vantrel/utils/motion/QuintOut.h"

namespace com::vantrel::utils::motion {

double QuintOut::apply(double t) const {
    const double x = t - 1;
    return x * (x * x) * (x * x) + 1;
}

} // namespace com::vantrel::utils::motion
