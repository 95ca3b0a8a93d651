/*
 * Moves the cube to finish at 1; t = 0.5 gives 0.875.
 */
#include "com/vantrel/utils/motion/CubicOut.h"

namespace com::vantrel::utils::motion {

double CubicOut::apply(double t) const {
    const double x = t - 1;
    return (x * x) * x + 1;
}

} // namespace com::vantrel::utils::motion
