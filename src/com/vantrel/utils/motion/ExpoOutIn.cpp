#include "com/vantrel/utils/motion/ExpoOutIn.h"

#include "com/vantrel/utils/motion/EasingConstants.h"

#include <cmath>

namespace com::vantrel::utils::motion {

double ExpoOutIn::apply(double t) const {
    // The factor 2 of 2t folded into the constant.
    constexpr double k = 2 * EasingConstants::LN_2_10;
    if (t < 0.5) {
        return 0.5 * (1 - std::exp(-k * t));
    }
    if (t == 0.5) {
        return 0.5;
    }
    return 0.5 * (std::exp(k * (t - 1)) + 1);
}

} // namespace com::vantrel::utils::motion
