/*
 * Subtracts the fourth power of t - 1 from 1, so t = 0.5 already gives 0.9375.
 */
#include "com/vantrel/utils/motion/QuartOut.h"

namespace com::vantrel::utils::motion {

double QuartOut::apply(double t) const {
    const double x = t - 1;
    return 1 - (x * x) * (x * x);
}

} // namespace com::vantrel::utils::motion
