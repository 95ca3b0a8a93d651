/*
 * Cubes t by plain multiplication without limiting it; 0.5 gives 0.125.
 */
#include "com/vantrel/utils/motion/CubicIn.h"

namespace com::vantrel::utils::motion {

double CubicIn::apply(double t) const {
    return (t * t) * t;
}

} // namespace com::vantrel::utils::motion
