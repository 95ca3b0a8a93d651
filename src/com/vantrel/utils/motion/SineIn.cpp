/*
 * Takes 1 minus the cosine over a quarter turn, so speed builds up from zero.
 */
#include "com/vantrel/utils/motion/SineIn.h"

#include "com/vantrel/utils/motion/EasingConstants.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double SineIn::apply(double t) const {
    if (t == 0) {
        return 0;
    }
    // PI_H is rounded, so the cosine here is a tiny value rather than 0; the case pins the end.
    if (t == 1) {
        return 1;
    }
    return 1 - std::cos(t * EasingConstants::PI_H);
}

} // namespace com::vantrel::utils::motion
