#pragma once

// Internal to the easing curves: the envelope, phase and bounce shared by a family's four variants.

#include "com/vantrel/utils/motion/EasingConstants.h"

#include <cmath>

namespace com::vantrel::utils::motion::detail {

// E(x) = e^(LN_2_10 x) = 2^(10x).
inline double expo(double x) {
    return std::exp(EasingConstants::LN_2_10 * x);
}

// The Elastic phase: time in thousandths, shifted by a quarter period, over the period.
inline double elasticPhase(double x) {
    return (0.001 * x - EasingConstants::period / 4) * (2 * EasingConstants::PI) / EasingConstants::period;
}

// BounceOut's curve: four parabolas that meet 1 at 1/2.75, 2/2.75 and 2.5/2.75.
inline double bounce(double x) {
    if (x < 1 / 2.75) {
        return 7.5625 * (x * x);
    }
    if (x < 2 / 2.75) {
        const double d = x - 1.5 / 2.75;
        return 7.5625 * (d * d) + 0.75;
    }
    if (x < 2.5 / 2.75) {
        const double d = x - 2.25 / 2.75;
        return 7.5625 * (d * d) + 0.9375;
    }
    const double d = x - 2.625 / 2.75;
    return 7.5625 * (d * d) + 0.984375;
}

} // namespace com::vantrel::utils::motion::detail
