/*
 * Gives the base curve a body, so a subclass without an override stays at zero progress.
 */
#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

double EasingFunction::apply(double) const {
    return 0;
}

} // namespace com::vantrel::utils::motion
