/*
 * Shifts t so the cubic runs from x = -1 to x = 0, passing above 1 before it comes back to it.
 */
#include "com/vantrel/utils/motion/BackOut.h"

#include "com/vantrel/utils/motion/EasingConstants.h"

namespace com::vantrel::utils::motion {

double BackOut::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    if (t == 1) {
        return 1;
    }
    constexpr double s = EasingConstants::overshoot;
    const double x = t - 1;
    return (x * x) * ((s + 1) * x + s) + 1;
}

} // namespace com::vantrel::utils::motion
